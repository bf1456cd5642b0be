#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds pagewright-cli and the analysis
# program its analyze command runs, and runs the main job: the headless
# analysis of the bundled example site, its markup validated by the local
# checker (no network needed).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target pagewright-cli pagewright-analyze

out="${PAGEWRIGHT_EXAMPLE_OUTPUT:-$PWD/build/example-analysis}"
build/programs/cli/pagewright-cli analyze \
  --page examples/site/index.html \
  --competitor examples/site/competitor1.html \
  --competitor examples/site/competitor2.html \
  --keyword "home coffee roasting" \
  --keyword "green coffee beans" \
  --no-search --no-rank \
  --output "$out" \
  --json "$out/result.json"
echo "Measurements: $out/result.json"
