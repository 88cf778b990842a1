#!/usr/bin/env bash
# Builds the test programs whose code runs on several threads with ThreadSanitizer
# (build/tsan) and runs them: the thread policy and the line reader (base), the booking
# reader's threads and the journal store (accounts), the history helpers and the
# account-sheet workers (processing), the window layer's synchronised calls and job
# threads (forms) and kamor's processing thread on the recording backend (gui). The Qt
# programs are left out: Qt is not built with the sanitizer, so it cannot see Qt's own
# locks and would report every message handed through Qt's queue.
#   KM_TSAN_JOBS=N  parallel compile and test jobs (all processors)
# Further arguments go to ctest (for example -R 'km_gui_tests' to run one program).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=${KM_TSAN_JOBS:-$(nproc)}
programme=(km_base_tests km_accounts_tests km_processing_tests km_forms_tests km_gui_tests)
# -O1: the programs run several times faster than at -O0 under the sanitizer, and the
# reports still name every line.
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKM_SANITIZE=OFF -DKM_TESTS=ON \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread -O1 -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
cmake --build build/tsan -j "$jobs" --target "${programme[@]}"
cd build/tsan
muster=$(IFS='|' && echo "${programme[*]}")
# halt_on_error: a race fails its test program, with the report in the output.
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}" \
  ctest -j "$jobs" --output-on-failure --timeout 900 -R "^($muster)\\." "$@"
