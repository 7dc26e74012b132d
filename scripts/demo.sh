#!/usr/bin/env bash
# Sets up, builds, starts the local service and then the client against it. Without a display
# it starts Xvfb on :99 (look at it with scripts/screenshot.sh). Sign in as demo / demo123.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh

port="${YANZHOU_DEMO_PORT:-8080}"
./build/service/yanzhou-service --port "$port" &
service_pid=$!
trap 'kill "$service_pid" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  (echo >"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  sleep 0.1
done

if [ -z "${DISPLAY:-}" ]; then
  Xvfb :99 -screen 0 1280x800x24 >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill "$service_pid" "$xvfb_pid" 2>/dev/null || true' EXIT
  export DISPLAY=:99
  sleep 1
  echo "demo: no display found, the client runs on Xvfb $DISPLAY (scripts/screenshot.sh shows it)"
fi

export YANZHOU_SERVICE_BASE="http://127.0.0.1:$port"
export YANZHOU_FTP_HOST="127.0.0.1"
if [ "$(id -u)" = 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
echo "demo: service at $YANZHOU_SERVICE_BASE; sign in as demo / demo123"
./build/app/yanzhou
