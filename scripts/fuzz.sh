#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang under ASan and UBSan, and runs each for the
# given number of seconds, all at once (make fuzz FUZZ_SECONDS=60).
#   scripts/fuzz.sh [SECONDS] [BUILD_FOLDER] [TARGET...]
# Each target starts from a working copy of fuzz/corpus/<target>/ in the build folder, so the
# checked-in seeds stay small. A crash, hang or leak leaves its input in
# BUILD_FOLDER/artifacts/<target>/; once fixed, copy it to fuzz/regressions/<target>/ so the
# fuzz_replay_<target> test keeps replaying it.
set -euo pipefail
seconds="${1:-60}"
build="${2:-build-fuzz}"
shift $(( $# > 2 ? 2 : $# ))
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(scene_loader_fuzz remote_record_fuzz store_file_fuzz store_assignment_fuzz script_reader_fuzz)

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DGS_SANITIZE=ON -DGS_FUZZ=ON -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target "${targets[@]}"

export ASAN_OPTIONS="detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t" "$build/artifacts/$t" "$build/logs"
  cp -n fuzz/corpus/"$t"/* "$build/corpus/$t/" 2>/dev/null || true
  # Scene files nest deep only when long: let the loader's inputs grow past the deep seed.
  extra=()
  [ "$t" = scene_loader_fuzz ] && extra=(-max_len=1048576)
  nice -n 10 "$build/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    "${extra[@]}" -artifact_prefix="$build/artifacts/$t/" "$build/corpus/$t" >"$build/logs/$t.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  if wait "${pids[$i]}"; then
    echo "$t: clean for ${seconds}s ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$build/logs/$t.log" | grep -o '[0-9]*$') runs)"
  else
    echo "$t: FAILED, see $build/logs/$t.log and $build/artifacts/$t/"
    status=1
  fi
done
exit $status
