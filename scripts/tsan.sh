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
# Cases that push tens of megabytes through one thread teach the race detector nothing and take
# it many minutes; they stay in the ordinary run.
single_threaded_bulk="BadAnswerTest.A50MegabytePageIsReadWholeAndScrapedToNothing:BadPages.*"
single_threaded_bulk+=":LiteralChain.AgreesWithTheEngineOnRandomPagesAndPatterns"
single_threaded_bulk+=":FindText.AgreesWithACharacterByCharacterSearchOnRandomText"
single_threaded_bulk+=":Encoding.RandomBytesNeverStopTheConversion"
echo "tsan: core_tests"
build-tsan/tests/core_tests --gtest_brief=1
echo "tsan: net_tests"
build-tsan/tests/net_tests --gtest_brief=1 --gtest_filter="-$single_threaded_bulk"
echo "tsan: clean"
