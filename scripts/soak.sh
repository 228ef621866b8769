#!/usr/bin/env bash
# The long soak (make soak): the headless game under ASan and UBSan plays GAME_SECONDS of game
# time (default two hours) across both campaigns, with restarts, revives and scene changes, while
# this script samples the process's resident memory (VmRSS) once a real second.
#   scripts/soak.sh [GAME_SECONDS] [BUILD_FOLDER]
# It fails on any sanitizer report, on a round that stops half way (a click that finds nothing),
# or if resident memory after the first ten game minutes grows by more than 10 MB. The rounds of
# tests/soak/soak_round.txt, repeated, play by default: one process for the whole time, which is
# what the memory limit needs. SOAK_DRIVER=bot lets the bot (--bot) play instead; it stops for
# good when it loses a level twice over (status 5) or finds no way on (6), which ends the soak
# there. Output goes to BUILD_FOLDER/soak/: game.log, memory.csv (one row a game minute),
# summary.txt. JOBS sets the build's parallelism, SOAK_ASSETS another asset folder.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-7200}"
build="${2:-build-sanitize}"
jobs="${JOBS:-$(nproc)}"
assets="${SOAK_ASSETS:-$PWD/assets}"
out="$build/soak"
limit_kb=$((10 * 1024))   # growth allowed after the warm-up
warmup=600                # game seconds of warm-up: caches, pools and ASan's quarantine fill

# SOAK_GRIMSHOT names a sanitizer-built game to use as it is (the build folder is then only
# where the output goes).
bin="${SOAK_GRIMSHOT:-$build/grimshot}"
if [ -z "${SOAK_GRIMSHOT:-}" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGS_SANITIZE=ON >/dev/null
  cmake --build "$build" -j "$jobs" --target grimshot
fi
mkdir -p "$out"
rm -f "$out"/store.db* "$out"/game.log "$out"/rss.txt "$out"/memory.csv "$out"/summary.txt

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$PWD/scripts/sanitize_lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# Broken scenes would end the first round at once; say so plainly instead.
if ! "$bin" --check-scenes --assets "$assets" >"$out/check.log" 2>&1; then
  echo "soak: the scenes in $assets do not load (see $out/check.log)"
  exit 1
fi

driver_kind="${SOAK_DRIVER:-script}"
if [ "$driver_kind" = bot ]; then
  if ! "$bin" --help 2>&1 | grep -q -- '--bot'; then
    echo "soak: this grimshot has no --bot"
    exit 1
  fi
  driver=(--bot)
  how="the bot"
else
  # Enough rounds to outlast the run (a round is about two game minutes); the limit ends it.
  rounds=$((seconds / 60 + 1))
  {
    cat tests/soak/soak_start.txt
    for ((i = 0; i < rounds; i++)); do cat tests/soak/soak_round.txt; done
  } >"$out/script.txt"
  driver=(--script "$out/script.txt")
  how="$rounds rounds of tests/soak/soak_round.txt"
fi
echo "soak: $seconds game seconds under ASan and UBSan, played by $how"

start=$(date +%s%N)
"$bin" --headless --assets "$assets" --store "$out/store.db" --seconds "$seconds" "${driver[@]}" \
  >"$out/game.log" 2>&1 &
pid=$!
while kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
  [ -n "$rss" ] && echo "$((($(date +%s%N) - start) / 1000000)) $rss" >>"$out/rss.txt"
  sleep 1
done
status=0
wait "$pid" || status=$?
real_ms=$((($(date +%s%N) - start) / 1000000))

failed=0
# Status 4 is the second limit coming before the repeated rounds ran out: the expected end. The
# bot's own ends (5 lost for good, 6 no way on) end a bot soak early but are no fault here.
if [ "$status" -eq 5 ] || [ "$status" -eq 6 ]; then
  if [ "$driver_kind" = bot ]; then
    echo "soak: the bot stopped (status $status) before the time was up"
  else
    echo "soak: the game ended with status $status"
    failed=1
  fi
elif [ "$status" -ne 0 ] && [ "$status" -ne 4 ]; then
  echo "soak: the game ended with status $status"
  failed=1
fi
if grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: (Address|Leak|UndefinedBehavior)Sanitizer' "$out/game.log"; then
  echo "soak: sanitizer report in $out/game.log:"
  grep -m5 -E 'ERROR: |runtime error:|SUMMARY: ' "$out/game.log"
  failed=1
fi
game=$(grep -o 'ran [0-9]* frames, [0-9.]* game seconds' "$out/game.log" | tail -1 | awk '{print $4}')
frames=$(grep -o 'ran [0-9]* frames' "$out/game.log" | tail -1 | awk '{print $2}')
if [ -z "$game" ] || [ ! -s "$out/rss.txt" ]; then
  echo "soak: the run left no frame count or no memory samples (see $out/game.log)"
  exit 1
fi

# Headless frames are a fixed 1/60 s and the run's speed is steady, so real time maps linearly
# onto game time; one row per game minute. Resident memory swings by tens of MB within a round
# (scene loads, ASan's quarantine), so growth is the mean of the last ten game minutes against
# the mean of the ten after the warm-up; the peak is reported beside it.
awk -v real="$real_ms" -v game="$game" -v warm="$warmup" -v limit="$limit_kb" -v out="$out/memory.csv" '
  BEGIN { print "game_seconds,rss_mb" > out; next_row = 0 }
  { t = $1 / real * game
    if (t >= next_row) { printf "%d,%.1f\n", t, $2 / 1024 > out; next_row = (int(t / 60) + 1) * 60 }
    if (t >= warm && t < warm + 600) { base += $2; nb++ }
    if (t >= game - 600 && t >= warm + 600) { tail += $2; nt++ }
    if (t >= warm && $2 > peak) peak = $2
    last = $2 }
  END {
    if (nb == 0 || nt == 0) { printf "too short to judge memory (needs %d game s): last RSS %.1f MB\n", warm + 1200, last / 1024; exit 0 }
    b = base / nb; e = tail / nt
    printf "RSS mean %.1f MB over game s %d-%d, %.1f MB over the last 600, growth %.1f MB (limit %.0f MB), peak %.1f MB\n",
           b / 1024, warm, warm + 600, e / 1024, (e - b) / 1024, limit / 1024, peak / 1024
    if (e - b > limit) exit 3
  }' "$out/rss.txt" >"$out/memory.txt" || { echo "soak: memory grew by more than 10 MB"; failed=1; }

revives=$(grep -cE '^Revived$|^bot: revive taken' "$out/game.log" || true)
loads=$(grep -c '^SceneManager: loading' "$out/game.log" || true)
{
  echo "soak: $game game seconds ($frames frames) in $((real_ms / 1000)) real seconds, exit status $status"
  echo "soak: $loads scene loads, $revives revives logged"
  echo "soak: $(cat "$out/memory.txt")"
  [ "$failed" -eq 0 ] && echo "soak: passed" || echo "soak: FAILED"
} | tee "$out/summary.txt"
exit "$failed"
