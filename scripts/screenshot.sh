#!/usr/bin/env bash
# Takes a PNG of the X display the demo runs on.
#   scripts/screenshot.sh OUT.png             picture of the display as it is
#   scripts/screenshot.sh --sign-in OUT.png   first signs in as demo/demo123 in the sign-in
#                                             window, waits for the main window, then takes it
# DISPLAY defaults to :99 (the demo's Xvfb). Needs imagemagick (import) and, for --sign-in,
# xdotool.
set -euo pipefail

sign_in=0
if [ "${1:-}" = "--sign-in" ]; then
  sign_in=1
  shift
fi
out="${1:?usage: screenshot.sh [--sign-in] OUT.png}"
export DISPLAY="${DISPLAY:-:99}"

if [ "$sign_in" = 1 ]; then
  login=""
  for _ in $(seq 100); do
    login="$(xdotool search --name '^请先登录$' 2>/dev/null | head -n 1 || true)"
    [ -n "$login" ] && break
    sleep 0.1
  done
  if [ -z "$login" ]; then
    echo "screenshot: no sign-in window on $DISPLAY" >&2
    exit 1
  fi
  # Places inside the sign-in window: account box, password box, button 登录.
  xdotool mousemove --window "$login" 100 64 click 1
  xdotool key --clearmodifiers ctrl+a BackSpace
  xdotool type --delay 30 demo
  xdotool mousemove --window "$login" 100 136 click 1
  xdotool key --clearmodifiers ctrl+a BackSpace
  xdotool type --delay 30 demo123
  xdotool mousemove --window "$login" 56 176 click 1
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name '^砚舟网盘客户端v2.1修正版$' >/dev/null 2>&1 && break
    sleep 0.1
  done
  sleep 2  # let the pages paint
fi

import -window root "$out"
echo "screenshot: $out"
