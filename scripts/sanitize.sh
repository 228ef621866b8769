#!/usr/bin/env bash
# Builds the whole suite with AddressSanitizer (leaks included) and UndefinedBehaviorSanitizer
# into its own folder and runs every test there (make test-sanitize). Any report fails the test.
set -euo pipefail
build="${1:-build-sanitize}"
jobs="${2:-$(nproc)}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGS_SANITIZE=ON
cmake --build "$build" -j "$jobs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$PWD/scripts/sanitize_lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
exec ./scripts/test.sh "$build" "$jobs"
