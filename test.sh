#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and the address
# and undefined-behaviour sanitizers, and runs every test under a virtual
# X display.  Arguments go to ctest (for example: -R Machine).
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh

build=${QELT_TEST_BUILD:-build/test}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQELT_WERROR=ON -DQELT_SANITIZE=ON >/dev/null
cmake --build "$build" -j"$(nproc)"

# Mesa, X and SDL keep some allocations for the life of the process.
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir "$build" --output-on-failure -j"$(nproc)" "$@"
