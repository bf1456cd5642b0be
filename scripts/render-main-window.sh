#!/bin/bash
# Takes docs/main-window.png, the picture the README shows: the main window
# with the example site's report, on a virtual X display with a window
# manager (a screenshot of the screen, as a user sees it). The example lies in
# a neutral place (~/pagewright/examples/site) of a throw-away home folder.
# Needs a build in build/ (or the folder given as the first argument) and
# the packages of scripts/install-deps.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
PW_README_PICTURE="$PWD/docs/main-window.png" \
  dbus-run-session -- /usr/bin/python3 tests/display/display_test.py "$build" . readme-picture
echo "docs/main-window.png"
