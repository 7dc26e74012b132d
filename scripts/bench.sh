#!/usr/bin/env bash
# Builds and runs the benchmarks; they print figures and assert nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
targets=$(ninja -C build-bench -t targets all | grep -o '^bench_[a-z_]*' | sort -u)
cmake --build build-bench -j "$(nproc)" --target $targets
# The downloader benchmark starts the local service and runs the downloader without a screen.
export YANZHOU_SERVICE_BIN="$PWD/build-bench/service/yanzhou-service" QT_QPA_PLATFORM=offscreen
for bench in build-bench/tests/bench_*; do
  [ -f "$bench" ] && [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  "$bench"
done
