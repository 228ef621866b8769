#!/usr/bin/env bash
# Starts the game (make play): in a window when there is a display, else headless for a few
# seconds with its log on standard error.
set -euo pipefail
build="${1:-build}"
shift || true
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/grimshot" "$@"
fi
echo "grimshot: no display found, running headless" >&2
exec "$build/grimshot" --headless --seconds 10 "$@"
