#!/usr/bin/env bash
# Validates deploy/kubernetes/*.yaml against the Kubernetes API schemas
# (npm package kubernetes-models, pinned in scripts/kubernetes-validate/).
# Installs the pinned npm packages on first use; with --no-install it never
# reaches the network and exits 77 (skipped) when they are not installed.
#
#   scripts/validate-kubernetes.sh [--no-install] [FILE.yaml...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
tool="$root/scripts/kubernetes-validate"

install=1
if [ "${1:-}" = "--no-install" ]; then install=0; shift; fi
if [ $# -eq 0 ]; then set -- "$root"/deploy/kubernetes/*.yaml; fi

if ! command -v node >/dev/null; then
  echo "validate-kubernetes: node is not installed (scripts/install-deps.sh installs it)" >&2
  exit 77
fi
if [ ! -d "$tool/node_modules/kubernetes-models" ] || [ ! -d "$tool/node_modules/yaml" ]; then
  if [ "$install" = 0 ]; then
    echo "validate-kubernetes: skipped, run scripts/validate-kubernetes.sh once to install its npm packages" >&2
    exit 77
  fi
  (cd "$tool" && npm ci --silent --no-audit --no-fund)
fi
exec node "$tool/validate.cjs" "$@"
