#!/usr/bin/env bash
# Where the software renderer's time goes, by shader: runs one render benchmark under `perf record`
# and prints each library's share of the samples, then the machine code that Mesa's llvmpipe
# compiled at run time, grouped into functions (runs of sampled addresses less than 2 KB apart).
# Each compiled shader variant is one function, and its size in bytes is the same in every run of
# the same build, so a size names a shader: switch a pass off (or change a shader) and see which
# function goes. Shares within one run hold steady on a machine whose load swings the frame time
# by half, so two runs compare by the share of a function left unchanged (the FXAA pass, say).
#
#   scripts/render_profile.sh [BUILD_DIR] [BENCHMARK_FILTER] [FUNCTIONS]
#   scripts/render_profile.sh build-release 'BM_ShippedLevel/0/0/1/' 12
set -euo pipefail
build="${1:-build-release}"
filter="${2:-BM_ShippedLevel/0/0/1/}"
top="${3:-12}"
command -v perf >/dev/null || { echo "render_profile: needs perf (Debian package linux-perf)" >&2; exit 2; }
data="$(mktemp -d)/perf.data"
LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" \
  perf record -q -o "$data" "$build/bench/bench_render" --benchmark_filter="$filter" 2>&1 | grep -E '^BM_' || true
perf report -i "$data" --no-children --sort dso -g none 2>/dev/null | grep -E '^ +[0-9.]+%' | head -6
perf report -i "$data" --no-children --sort dso,sym -g none 2>/dev/null | python3 -c '
import re, sys
top = int(sys.argv[1])
points = []
for line in sys.stdin:
    m = re.match(r"\s*([\d.]+)%\s+\[JIT\].*?(0x[0-9a-f]+)", line)
    if m: points.append((int(m.group(2), 16), float(m.group(1))))
points.sort()
functions = []
for address, share in points:
    if functions and address - functions[-1][1] <= 2048:
        functions[-1][1] = address
        functions[-1][2] += share
    else:
        functions.append([address, address, share])
functions.sort(key=lambda f: -f[2])
print("compiled at run time: %.1f%% of the samples in %d functions" % (sum(f[2] for f in functions), len(functions)))
for first, last, share in functions[:top]:
    print("  %6.2f%%  %6d bytes from the first sample to the last" % (share, last - first))
' "$top"
rm -rf "$(dirname "$data")"
