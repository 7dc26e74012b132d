#!/usr/bin/env bash
# Builds and runs the benchmarks; they print figures and assert nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
targets=$(ninja -C build-bench -t targets all | grep -o '^bench_[a-z_]*' | sort -u)
cmake --build build-bench -j "$(nproc)" --target $targets
# The transfer benchmarks find the service and the FTP script by the paths they were built with.
for bench in build-bench/tests/bench_*; do
  [ -f "$bench" ] && [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  "$bench"
done
