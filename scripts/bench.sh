#!/usr/bin/env bash
# Runs every benchmark of a Release build, then prints one table of the game's figures beside
# their goals. Each program's results are written as JSON to BUILD/bench-results/, the table as
# figures.md and figures.json beside them.
#
#   scripts/bench.sh [BUILD] [FILTER]    FILTER: a regular expression of program names (e.g. level)
#
# The render benchmark opens a hidden window on Mesa's software renderer under xvfb-run; without
# xvfb-run it runs on the display there is, or reports that there is none.
set -euo pipefail
build="${1:-build-release}"
filter="${2:-.}"
out="$build/bench-results"
mkdir -p "$out"
status=0
for b in "$build"/bench/bench_*; do
  [ -x "$b" ] || continue
  name="$(basename "$b")"
  [[ "$name" =~ $filter ]] || continue
  echo "== $name"
  run=("$b" --benchmark_format=console --benchmark_out="$out/$name.json" --benchmark_out_format=json)
  if [ "$name" = bench_render ]; then
    export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
    if command -v xvfb-run > /dev/null; then
      run=(xvfb-run -a -s "-screen 0 1280x720x24" "${run[@]}")
    fi
  fi
  "${run[@]}" || status=1
done
echo
echo "== figures (median of repetitions where a benchmark repeats)"
"$build/bench/figures_table" "$out" || echo "(a goal is missed)"
echo "JSON results in $out/"
exit $status
