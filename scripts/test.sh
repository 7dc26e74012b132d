#!/usr/bin/env bash
# Sets up, builds and runs every test (window tests offscreen, servers on loopback).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
cd build
QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 \
  ctest --output-on-failure --timeout 900 -j 2
