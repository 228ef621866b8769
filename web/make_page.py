#!/usr/bin/env python3
"""Lays out the browser build's page beside the game's files: index.html, the web app manifest,
the icons (drawn here), the service worker with its file list and version, and a gzip copy of
each file for the server. Prints the download size.
    make_page.py WEB_SOURCE_DIR BUILD_DIR"""
import gzip
import hashlib
import json
import math
import shutil
import struct
import sys
import zlib
from pathlib import Path

src, out = Path(sys.argv[1]), Path(sys.argv[2])
GAME = ["grimshot.js", "grimshot.wasm", "grimshot.data"]
PAGE = ["index.html", "manifest.webmanifest"]
ICONS = [192, 512]


def png(size, pixel):
    """A size x size RGB PNG from pixel(x, y) -> (r, g, b), coordinates from 0 to 1."""
    rows = bytearray()
    for y in range(size):
        rows.append(0)
        for x in range(size):
            rows.extend(pixel((x + 0.5) / size, (y + 0.5) / size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    head = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")


def crosshair(x, y):
    """The game's scope reticle in blood red on the dark of the night campaign; drawn inside the
    middle 80 %, so a maskable icon keeps it whole."""
    dx, dy = x - 0.5, y - 0.5
    r = math.hypot(dx, dy)
    bg = (18 + int(30 * (1 - min(1, r * 2))), 12, 10)
    red = (216, 65, 47)
    ring = abs(r - 0.27) < 0.028
    cross = (abs(dx) < 0.018 and 0.08 < abs(dy) < 0.36) or (abs(dy) < 0.018 and 0.08 < abs(dx) < 0.36)
    dot = r < 0.035
    return red if ring or cross or dot else bg


for name in PAGE:
    shutil.copyfile(src / name, out / name)
(out / "icons").mkdir(exist_ok=True)
for size in ICONS:
    (out / "icons" / f"icon-{size}.png").write_bytes(png(size, crosshair))

files = PAGE + GAME + [f"icons/icon-{s}.png" for s in ICONS]
digest = hashlib.sha256()
for name in files:
    digest.update((out / name).read_bytes())
worker = (src / "sw.js").read_text()
worker = worker.replace("@VERSION@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(["./"] + files))
(out / "sw.js").write_text(worker)

raw = packed = 0
for name in files + ["sw.js"]:
    data = (out / name).read_bytes()
    small = gzip.compress(data, 9, mtime=0)
    if not name.endswith(".png"):
        (out / (name + ".gz")).write_bytes(small)
    raw += len(data)
    packed += min(len(small), len(data))
line = f"download: {raw / 1e6:.1f} MB, {packed / 1e6:.1f} MB compressed (gzip)"
(out / "download-size.txt").write_text(line + "\n")
print(line)
