#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer test configuration with all cores and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
kerne=$(nproc)
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKM_SANITIZE=ON -DKM_TESTS=ON >/dev/null
cmake --build build/test -j "$kerne"
cd build/test
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest -j "$kerne" --output-on-failure --timeout 300
