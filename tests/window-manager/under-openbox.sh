#!/bin/sh
# Runs a test program on an X server of its own (Xvfb, 1280x1024) under the openbox window manager, on Qt's xcb
# platform, and ends both afterwards. Fails when a needed program is missing (tools/install-deps installs them).
set -u
for tool in Xvfb openbox xprop xwininfo xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "under-openbox: '$tool' is missing; run tools/install-deps (packages xvfb openbox x11-utils xdotool)" >&2
    exit 1
  fi
done
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
openbox_pid=""
finish() {
  [ -n "$openbox_pid" ] && kill "$openbox_pid" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT
waited=0
until [ -s "$work/display" ]; do
  sleep 0.1; waited=$((waited + 1))
  if [ "$waited" -gt 100 ]; then echo "under-openbox: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; fi
done
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY
openbox --sm-disable >"$work/openbox.log" 2>&1 &
openbox_pid=$!
waited=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
  sleep 0.1; waited=$((waited + 1))
  if [ "$waited" -gt 100 ]; then
    echo "under-openbox: openbox did not start" >&2; cat "$work/openbox.log" >&2; exit 1
  fi
done
QT_QPA_PLATFORM=xcb "$@"
