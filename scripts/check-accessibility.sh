#!/bin/bash
# Starts a program of this build under a virtual X display with the
# accessibility bus and prints what assistive technology sees of it.
# Usage: scripts/check-accessibility.sh [build folder] [program: pagewright|pagewrighttray]
# Needs: xvfb xauth dbus-x11 at-spi2-core python3-pyatspi (Debian).
set -uo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
program="${2:-pagewright}"
home="$(mktemp -d)"
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 QT_QPA_PLATFORM=xcb
xvfb-run -a -s "-screen 0 1600x1000x24" dbus-run-session -- bash -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  sleep 1
  "'"$build"'/programs/pagewright/'"$program"'" & app=$!
  /usr/bin/python3 scripts/accessibility-dump.py "'"$program"'"; status=$?
  kill $app 2>/dev/null; wait $app 2>/dev/null
  exit $status'
status=$?
rm -rf "$home"
exit $status
