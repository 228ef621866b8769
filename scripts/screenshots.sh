#!/usr/bin/env bash
# Takes the game's screenshots (make screenshots) into a folder, in a real window: under Xvfb with
# Mesa's software renderer when the machine has no display of its own.
#   scripts/screenshots.sh [BUILD] [OUT]      (defaults: build, build/screenshots)
set -euo pipefail
build="${1:-build}"
out="${2:-$build/screenshots}"
mkdir -p "$out"
game="$(cd "$build" && pwd)/grimshot"
store="$(mktemp -d)"
trap 'rm -rf "$store"' EXIT

run() {  # run NAME ARGS...: one windowed run that ends with a screenshot
  local name="$1"
  shift
  local cmd=("$game" --windowed 1280x720 --no-vsync --store "$store/$name.db" "$@" --screenshot "$out/$name.png")
  if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" "${cmd[@]}" >"$out/$name.log" 2>&1
  else
    "${cmd[@]}" >"$out/$name.log" 2>&1
  fi
  echo "$out/$name.png"
}

# Levels are shown in play, the chosen gun in hand: the script presses the briefing's SKIP and
# waits three seconds (day level 6 briefs in two parts, so it presses SKIP twice).
scripts="$(cd "$(dirname "$0")/.." && pwd)/assets/scripts"
skip="$scripts/skip_briefing.txt"
run main_menu --scene MainMenu --frames 240
for level in ${DAY_LEVELS:-0 3 6}; do
  script="$skip"
  [ "$level" = 6 ] && script="$scripts/skip_two_part_briefing.txt"
  run "day_level_$level" --scene GamePlay --set "SelectedLevel=$level" --frames 2000 --script "$script"
done
for level in ${NIGHT_LEVELS:-0 4}; do
  run "night_level_$level" --scene "GamePlay NightMode" --set "SelectedLevelNM=$level" --frames 2000 \
    --script "$skip"
done
# The kill camera: the bot plays day level 0 and the picture is taken when its first kill bullet
# is half way to its zombie, in slow motion.
run kill_camera --bot --bot-level 0 --frames 60000 --until "Kill bullet half way"
