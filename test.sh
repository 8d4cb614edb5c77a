#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and the address
# and undefined-behaviour sanitizers, and runs every test under a virtual
# X display; then builds the sound and audio tests once more with the
# thread sanitizer, in a small build of their own, and runs them.
# Arguments go to ctest (for example: -R Machine); QELT_JOBS sets how many
# jobs build and test at once (all processors by default).
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh

jobs=${QELT_JOBS:-$(nproc)}
build=${QELT_TEST_BUILD:-build/test}
tsan_build=${QELT_TSAN_BUILD:-build/tsan}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQELT_WERROR=ON -DQELT_SANITIZE=ON >/dev/null
cmake --build "$build" -j"$jobs"
cmake -S . -B "$tsan_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQELT_WERROR=ON -DQELT_TSAN=ON >/dev/null
cmake --build "$tsan_build" -j"$jobs"

# Mesa, X and SDL keep some allocations for the life of the process.
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir "$build" --output-on-failure -j"$jobs" "$@"

# The two threads of the synthesizer: any data race fails its test.
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1" \
  ctest --test-dir "$tsan_build" --output-on-failure -j"$jobs" "$@"
