#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Pagewright and runs every test.
# Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
# The npm packages the Kubernetes manifest test needs (ctest skips it without them).
bash scripts/validate-kubernetes.sh >/dev/null
(cd build && ctest --output-on-failure --timeout 300 -j "$(nproc)")
# On CI's own machine also the single-node Slurm cluster run (about a minute; it
# installs slurm-wlm and munge and starts daemons, so never on a developer's box).
if [ "${CI:-}" = true ]; then
  bash scripts/test-cluster.sh --build build
fi
