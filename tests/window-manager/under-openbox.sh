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
# Long enough for a machine that other work keeps busy; a server that started needs far less.
deadline_seconds=30
# wait_until WHAT READY PID LOG COMMAND...: polls COMMAND until it succeeds; fails, naming WHAT and what it did not
# do (READY) and showing its log, when the process PID ends first or the deadline passes.
wait_until() {
  what=$1 ready=$2 pid=$3 log=$4
  shift 4
  started=$(date +%s)
  until "$@" >/dev/null 2>&1; do
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "under-openbox: $what exited before it $ready" >&2; cat "$log" >&2; exit 1
    fi
    if [ $(($(date +%s) - started)) -ge "$deadline_seconds" ]; then
      echo "under-openbox: $what had not $ready after $deadline_seconds s" >&2; cat "$log" >&2; exit 1
    fi
    sleep 0.1
  done
}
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
# Xvfb writes its display number once it is ready; a client's query then shows it accepts connections.
wait_until Xvfb "named its display" "$xvfb" "$work/xvfb.log" test -s "$work/display"
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY
wait_until Xvfb "accepted connections" "$xvfb" "$work/xvfb.log" xprop -root _NET_SUPPORTED
openbox --sm-disable >"$work/openbox.log" 2>&1 &
openbox_pid=$!
wait_until openbox "managed the screen" "$openbox_pid" "$work/openbox.log" sh -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'"
QT_QPA_PLATFORM=xcb "$@"
