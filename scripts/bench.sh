#!/usr/bin/env bash
# Runs every benchmark of a Release build and prints one table (also written as JSON).
set -euo pipefail
build="${1:-build-release}"
out="$build/bench-results"
mkdir -p "$out"
status=0
for b in "$build"/bench/bench_*; do
  [ -x "$b" ] || continue
  name="$(basename "$b")"
  echo "== $name"
  "$b" --benchmark_format=console --benchmark_out="$out/$name.json" --benchmark_out_format=json || status=1
done
echo "JSON results in $out/"
exit $status
