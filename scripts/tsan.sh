#!/usr/bin/env bash
# Builds the Qt-free suites (core, net) with ThreadSanitizer into build-tsan/ and runs them.
# Any data race makes the run fail.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
cmake --build build-tsan -j "$(nproc)" --target core_tests net_tests yanzhou-service
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
export YANZHOU_SERVICE_BIN="$PWD/build-tsan/service/yanzhou-service"
export YANZHOU_TEST_DATA="$PWD/tests/data" LANG=C.UTF-8
for suite in core net; do
  echo "tsan: ${suite}_tests"
  "build-tsan/tests/${suite}_tests" --gtest_brief=1
done
echo "tsan: clean"
