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
run shop --scene Inventory --seconds 2
run gun_selection --scene GunSelection --seconds 2
for level in ${DAY_LEVELS:-0 3 6 9}; do
  script="$skip"
  [ "$level" = 6 ] && script="$scripts/skip_two_part_briefing.txt"
  run "day_level_$level" --scene GamePlay --set "SelectedLevel=$level" --frames 2000 --script "$script"
done
for level in ${NIGHT_LEVELS:-0 2 4}; do
  run "night_level_$level" --scene "GamePlay NightMode" --set "SelectedLevelNM=$level" --frames 2000 \
    --script "$skip"
done
# The kill camera: the bot plays a level and the picture is taken when a kill bullet is half way
# to its zombie, in slow motion; the chase camera rides behind the bullet whichever way it flies
# (north on day level 0, west on night level 1).
run kill_camera --bot --bot-level 0 --frames 60000 --until "Kill bullet half way"
run kill_shot_west --set UnlockedLevelNM=1 --bot --bot-campaign night --bot-level 1 --frames 60000 \
  --until "flying west"
# A night bomb mission's end: the bot clears night level 2, carries the bomb to the fuel boat and
# plants it; the picture is taken as the blast breaks the boat, seen from the quay.
run night_bomb_blast --set UnlockedLevelNM=2 --bot --bot-campaign night --bot-level 2 --frames 60000 \
  --until "Exploding The Objects"
# A zombie mid-stride up close: the player stands still on the barn level while they come.
run zombie_close --scene GamePlay --set SelectedLevel=3 --frames 5000 \
  --script "$(dirname "$skip")/zombie_close.txt"
# A ragdoll after a kill: the bot plays day level 0 until the first body it dropped lies still.
run ragdoll --bot --bot-level 0 --frames 60000 --until "Ragdoll came to rest"
# A reload, mid-way, after a few shots on the barn level.
run reload --scene GamePlay --set SelectedLevel=3 --frames 5000 --script "$(dirname "$skip")/reload.txt"
# A shot at night: the muzzle flash and the warm light it throws on the ground around the player.
run muzzle_flash_night --scene "GamePlay NightMode" --set SelectedLevelNM=0 --frames 5000 \
  --script "$scripts/muzzle_flash.txt"
# Rounds into the gas station's road: dust, chips and the marks they leave.
run impacts --scene GamePlay --set SelectedLevel=5 --frames 5000 --script "$scripts/impacts.txt"
# A gas cylinder by the barn goes up with the zombies round it: the player walks up and shoots it.
run gas_cylinder_blast --scene GamePlay --set SelectedLevel=3 --frames 5000 \
  --script "$scripts/gas_cylinder_blast.txt"
