#!/usr/bin/env bash
# Takes a PNG of the X display the demo runs on.
#   scripts/screenshot.sh OUT.png             picture of the display as it is
#   scripts/screenshot.sh --sign-in OUT.png   first signs in as demo/demo123 in the sign-in
#                                             window, waits for the main window, then takes it
#   scripts/screenshot.sh --files OUT.png     as --sign-in when the sign-in window is up, then
#                                             shows the tab "管理文件" before taking the picture
# DISPLAY defaults to :99 (the demo's Xvfb). Needs imagemagick (import) and, for --sign-in,
# xdotool.
set -euo pipefail

sign_in=0
files_tab=0
case "${1:-}" in
  --sign-in) sign_in=1; shift ;;
  --files) files_tab=1; shift ;;
esac
out="${1:?usage: screenshot.sh [--sign-in|--files] OUT.png}"
export DISPLAY="${DISPLAY:-:99}"

if [ "$files_tab" = 1 ] && xdotool search --name '^请先登录$' >/dev/null 2>&1; then
  sign_in=1
fi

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

if [ "$files_tab" = 1 ]; then
  main="$(xdotool search --onlyvisible --name '^砚舟网盘客户端v2.1修正版$' 2>/dev/null | head -n 1 || true)"
  if [ -z "$main" ]; then
    echo "screenshot: no main window on $DISPLAY" >&2
    exit 1
  fi
  # The second tab's title sits at about 120,23 inside the main window.
  xdotool mousemove --window "$main" 120 23 click 1
  sleep 1.5
fi

import -window root "$out"
echo "screenshot: $out"
