#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them; arguments go to every benchmark binary.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
dpkg-query -W -f='${Status}' libbenchmark-dev 2>/dev/null | grep -q "install ok installed" && [ -x /usr/bin/time ] || {
  [ "$(id -u)" -ne 0 ] && s=sudo || s=""
  DEBIAN_FRONTEND=noninteractive $s apt-get install -y -qq libbenchmark-dev time
}
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKM_TESTS=OFF -DKM_BENCH=ON >/dev/null
cmake --build build/bench -j "$(nproc)"
for b in build/bench/bench/*_bench; do
  echo "== $(basename "$b")"
  /usr/bin/time -f "peak memory: %M KiB" "$b" "$@"
done
