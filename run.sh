#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in its run directory.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DQELT_TESTS=OFF >/dev/null
cmake --build build/release -j"$(nproc)"
cd build/release/run
exec ./qelt "$@"
