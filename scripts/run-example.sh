#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds pagewright-cli and runs the main job
# on the bundled example.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target pagewright-cli

echo "Result links of examples/serp-example.html:"
build/cli/pagewright-cli xpath examples/serp-example.html '//div[@class="g"]/h3[@class="r"]/a'
