#!/bin/bash
# Renders the main window with the example site's report (offscreen) into
# docs/main-window.png, the picture the README shows. Needs a build in
# build/ (or the folder given as the first argument).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
out="$(mktemp -d)"
PW_REPORT_PNG_DIR="$out" "$build/tests/main/main_window_test" --gtest_filter='*AnalysesTheExample*' > /dev/null
cp "$out/main-window-report.png" docs/main-window.png
rm -rf "$out"
echo "docs/main-window.png"
