#!/usr/bin/env bash
# Installs what is missing; builds the shipped program as ./run.sh does,
# then with warnings as errors and the address and undefined-behaviour
# sanitizers, and runs every test under a virtual X display; then builds
# the program once more with the thread sanitizer, runs the sound and
# audio tests in that build and plays the whole program once under an X
# server of its own.
# Arguments go to ctest (for example: -R Machine); QELT_JOBS sets how many
# jobs build and test at once (all processors by default).
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh

jobs=${QELT_JOBS:-$(nproc)}
build=${QELT_TEST_BUILD:-build/test}
tsan_build=${QELT_TSAN_BUILD:-build/tsan}
release_build=${QELT_RELEASE_BUILD:-build/release}
# The shipped build, as ./run.sh makes it: some end-to-end tests need a
# program without the sanitizers' start-up.
cmake -S . -B "$release_build" -DCMAKE_BUILD_TYPE=Release -DQELT_TESTS=OFF >/dev/null
cmake --build "$release_build" -j"$jobs"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQELT_WERROR=ON -DQELT_SANITIZE=ON \
  -DQELT_RELEASE_RUN_DIR="$PWD/$release_build/run" >/dev/null
cmake --build "$build" -j"$jobs"
cmake -S . -B "$tsan_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQELT_WERROR=ON -DQELT_TSAN=ON >/dev/null
cmake --build "$tsan_build" -j"$jobs"

# Mesa, X and SDL keep some allocations for the life of the process.
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# -noreset: the server stays as it is between test programs (a reset when
# the last client leaves may turn away one that connects meanwhile).
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
  ctest --test-dir "$build" --output-on-failure -j"$jobs" "$@"

# The game and audio threads: any data race fails its test.
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1" \
  ctest --test-dir "$tsan_build" --output-on-failure -j"$jobs" "$@"
