#!/usr/bin/env bash
# The headless level benchmark (bench/level_bench.cpp) in WebAssembly under node against the
# native Release build, one run each on this machine, as ratios (make bench-web).
#   scripts/web_bench.sh [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${1:-$(nproc)}"
export NODE_PATH=/usr/share/nodejs
./scripts/deps.sh scripts/packages.txt
./scripts/deps.sh scripts/packages-web.txt
./scripts/web_deps.sh build-web/deps "$jobs" bench
[ -f build-web/build.ninja ] || emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake -S . -B build-web > /dev/null  # finds the benchmark library built just now
cmake --build build-web -j "$jobs" --target bench_level
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build-release -j "$jobs" --target bench_level
out=build-web/bench-results
mkdir -p "$out"
filter=--benchmark_filter=BM_HeaviestLevelFrame
build-release/bench/bench_level "$filter" --benchmark_out="$out/native.json" --benchmark_out_format=json > /dev/null
# This emscripten's loader takes node's fetch for a browser's: node reads the .wasm from disk.
(cd build-web/bench && node --no-experimental-fetch bench_level.js "$filter" \
  --benchmark_out="$PWD/../bench-results/wasm.json" --benchmark_out_format=json > /dev/null)
python3 - "$out/native.json" "$out/wasm.json" <<'PY'
import json, sys
def medians(path):
    runs = json.load(open(path))["benchmarks"]
    return {b["run_name"]: b["real_time"] for b in runs if b.get("aggregate_name") == "median"}
native, wasm = medians(sys.argv[1]), medians(sys.argv[2])
print(f"{'frame of the heaviest level':44} {'native':>10} {'wasm':>10} {'wasm/native':>12}")
for name, t in native.items():
    if name in wasm:
        print(f"{name:44} {t:8.0f} us {wasm[name]:8.0f} us {wasm[name] / t:11.2f}x")
PY
