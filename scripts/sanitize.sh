#!/usr/bin/env bash
# Builds the suite with AddressSanitizer (leaks included) and UndefinedBehaviorSanitizer into its
# own folder and runs the tests there (make test-sanitize). Any report fails the test.
#   scripts/sanitize.sh [BUILD_FOLDER] [JOBS] [LABEL...]
# With labels (ctest labels: core, scene, store, input, fuzz, game_level...) only those suites are
# built and run; CI runs the ones that fit its time that way.
set -euo pipefail
build="${1:-build-sanitize}"
jobs="${2:-$(nproc)}"
shift $(( $# > 2 ? 2 : $# ))
labels=("$@")
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGS_SANITIZE=ON
if [ ${#labels[@]} -eq 0 ]; then
  cmake --build "$build" -j "$jobs"
else
  targets=()
  for l in "${labels[@]}"; do
    if [ "$l" = fuzz ]; then
      for f in fuzz/*_fuzz.cpp; do targets+=("replay_$(basename "$f" .cpp)"); done
    elif [ "$l" = core ]; then
      targets+=(test_core sanitizer_filter_probe)  # the report filter's own check
    elif [ "$l" = scene ] || [ "$l" = input ] || [ "$l" = soak ]; then
      targets+=("test_$l" grimshot)  # their runner tests start the game itself
    else
      targets+=("test_$l")
    fi
  done
  cmake --build "$build" -j "$jobs" --target "${targets[@]}"
fi
# halt_on_error=0 lets an allocator report reach the filter linked into every program, which
# ends the process unless scripts/sanitize_asan.supp names the report (memory-access reports
# always end it).
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export GS_ASAN_REPORT_SUPPRESSIONS="$PWD/scripts/sanitize_asan.supp"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$PWD/scripts/sanitize_lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# Mesa unloads its GL driver when the last window closes; what the driver's own globals still held
# then shows as leaked from a module LeakSanitizer can no longer name (nor suppress). Loading the
# software driver up front keeps it mapped until exit, so its memory stays reachable.
dri=$(ls /usr/lib/*/dri/swrast_dri.so /usr/lib/dri/swrast_dri.so 2>/dev/null | head -1 || true)
if [ -n "$dri" ]; then
  export LD_PRELOAD="$dri${LD_PRELOAD:+:$LD_PRELOAD}"
  ASAN_OPTIONS="$ASAN_OPTIONS:verify_asan_link_order=0"
fi
if [ ${#labels[@]} -eq 0 ]; then
  export GS_TEST_TIMEOUT=1800
  exec ./scripts/test.sh "$build" "$jobs"
fi
# Only the chosen suites: the same run as scripts/test.sh, restricted by label. A test may take
# three times as long under the sanitizers: a whole campaign takes a quarter of an hour.
regex="^($(IFS='|'; echo "${labels[*]}"))\$"
cd "$build"
export LIBGL_ALWAYS_SOFTWARE=1
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  exec xvfb-run -a -s "-screen 0 1280x720x24" ctest --output-on-failure -j "$jobs" --timeout 1800 -L "$regex"
fi
exec ctest --output-on-failure -j "$jobs" --timeout 1800 -L "$regex"
