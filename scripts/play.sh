#!/usr/bin/env bash
# Starts the game (make play): in a window when there is a display; else the bot plays day
# level 0 headless and the game's log is printed as it goes (docs/bot.md).
set -euo pipefail
build="${1:-build}"
shift || true
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/grimshot" "$@"
fi
echo "grimshot: no display found; the bot plays day level 0 headless" >&2
exec "$build/grimshot" --headless --bot --bot-level 0 "$@" 2>&1
