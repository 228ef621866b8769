#!/usr/bin/env python3
"""Serves the browser build's page (make web-serve). Only the page's own files are served, with
the types browsers insist on (.wasm, the manifest) and the build's gzip copies where the browser
takes them.
    web_serve.py [--bind ADDRESS] [--port PORT] [DIR]
--bind 0.0.0.0 lets a phone on the same network open it (the offline cache and full screen
need a secure origin, which 127.0.0.1 is and a bare network address is not)."""
import argparse
import http.server
import os
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".txt": "text/plain; charset=utf-8",
}


class PageHandler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        path = self.path.split("?", 1)[0].split("#", 1)[0]
        if path.endswith("/"):
            path += "index.html"
        rel = os.path.normpath(path.lstrip("/"))
        # The page's files sit at the top of the folder, and the icons and screenshots below it;
        # the build tree around them (libraries, CMake's files) is not served.
        parts = rel.split(os.sep)
        top = len(parts) == 1 or (len(parts) == 2 and parts[0] in ("icons", "screenshots"))
        ext = os.path.splitext(rel)[1]
        full = os.path.join(self.directory, rel)
        if rel.startswith("..") or not top or ext not in TYPES or not os.path.isfile(full):
            self.send_error(404, "Not found")
            return None
        packed = full + ".gz"
        gzip_ok = "gzip" in self.headers.get("Accept-Encoding", "") and os.path.isfile(packed)
        body = packed if gzip_ok else full
        f = open(body, "rb")
        self.send_response(200)
        self.send_header("Content-Type", TYPES[ext])
        self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
        if gzip_ok:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Vary", "Accept-Encoding")
        # Always asked again; the service worker keeps the offline copy.
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        return f

    def log_message(self, fmt, *args):
        if not self.server.quiet:
            super().log_message(fmt, *args)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    p = argparse.ArgumentParser(description="Serve the browser build.")
    p.add_argument("dir", nargs="?", default=os.path.join(here, "..", "build-web"))
    p.add_argument("--bind", default="127.0.0.1", help="address to listen on (default 127.0.0.1)")
    p.add_argument("--port", type=int, default=8080, help="port (default 8080; 0 picks a free one)")
    p.add_argument("--quiet", action="store_true", help="no line per request")
    a = p.parse_args()
    if not os.path.isfile(os.path.join(a.dir, "index.html")):
        sys.exit(f"web_serve: no index.html in {a.dir}: run make web first")
    handler = lambda *args, **kw: PageHandler(*args, directory=os.path.abspath(a.dir), **kw)
    server = http.server.ThreadingHTTPServer((a.bind, a.port), handler)
    server.quiet = a.quiet
    host, port = server.server_address[:2]
    print(f"serving {os.path.abspath(a.dir)} at http://{host}:{port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
