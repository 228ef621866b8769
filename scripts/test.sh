#!/usr/bin/env bash
# Runs every test through ctest (make test). Tests that draw get a virtual display from Xvfb
# and Mesa's software renderer when the machine has no display of its own.
set -euo pipefail
build="${1:-build}"
jobs="${2:-$(nproc)}"
cd "$build"
export LIBGL_ALWAYS_SOFTWARE=1
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  exec xvfb-run -a -s "-screen 0 1280x720x24" ctest --output-on-failure -j "$jobs" --timeout "${GS_TEST_TIMEOUT:-600}"
fi
exec ctest --output-on-failure -j "$jobs" --timeout "${GS_TEST_TIMEOUT:-600}"
