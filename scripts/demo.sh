#!/usr/bin/env bash
# Sets up, builds, starts the local service, its FTP server (one data folder for both) and then
# the client against them. Without a display it starts Xvfb on :99 (look at it with
# scripts/screenshot.sh). Sign in as demo / demo123.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh

port="${YANZHOU_DEMO_PORT:-8080}"
ftp_port="${YANZHOU_DEMO_FTP_PORT:-2121}"
data="$(mktemp -d)"
/usr/bin/python3 service/ftp_server.py --root "$data" --port "$ftp_port" >/dev/null &
ftp_pid=$!
./build/service/yanzhou-service --port "$port" --data "$data" &
service_pid=$!
trap 'kill "$service_pid" "$ftp_pid" 2>/dev/null || true; rm -rf "$data"' EXIT
for _ in $(seq 50); do
  (echo >"/dev/tcp/127.0.0.1/$port") 2>/dev/null && (echo >"/dev/tcp/127.0.0.1/$ftp_port") 2>/dev/null && break
  sleep 0.1
done

if [ -z "${DISPLAY:-}" ]; then
  Xvfb :99 -screen 0 1280x800x24 >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill "$service_pid" "$ftp_pid" "$xvfb_pid" 2>/dev/null || true; rm -rf "$data"' EXIT
  export DISPLAY=:99
  sleep 1
  echo "demo: no display found, the client runs on Xvfb $DISPLAY (scripts/screenshot.sh shows it)"
fi

export YANZHOU_SERVICE_BASE="http://127.0.0.1:$port"
export YANZHOU_FTP_HOST="127.0.0.1:$ftp_port"
if [ "$(id -u)" = 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
echo "demo: service at $YANZHOU_SERVICE_BASE, FTP at $YANZHOU_FTP_HOST; sign in as demo / demo123"
./build/app/yanzhou
