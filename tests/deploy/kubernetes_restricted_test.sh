#!/usr/bin/env bash
# The manifest check refuses a monitoring pod that the "restricted" Pod
# Security standard would refuse, or that runs an unpinned image, has no
# ephemeral-storage limit or mounts the service-account token: each fault
# is put into a copy of the shipped manifest and must be named.
#   kubernetes_restricted_test.sh SOURCE_DIR   (exit 77: validator not installed)
set -euo pipefail
source_dir="$1"
manifest="$source_dir/deploy/kubernetes/pagewright-monitor.yaml"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

bash "$source_dir/scripts/validate-kubernetes.sh" --no-install "$manifest" >/dev/null || exit $?

while IFS='|' read -r fault expression said; do
  sed -e "$expression" "$manifest" >"$work/faulty.yaml"
  cmp -s "$manifest" "$work/faulty.yaml" && fail "$fault: the expression changed nothing"
  if bash "$source_dir/scripts/validate-kubernetes.sh" --no-install "$work/faulty.yaml" >/dev/null 2>"$work/err.txt"; then
    fail "$fault: accepted"
  fi
  grep -q -- "$said" "$work/err.txt" || fail "$fault: $(cat "$work/err.txt")"
done <<'FAULTS'
no seccomp profile|/seccompProfile:/,+1d|no seccompProfile RuntimeDefault
the latest image|s/pagewright:0.1.0/pagewright:latest/|is not pinned to a version
no ephemeral-storage limit|/^                  ephemeral-storage: 512Mi/d|no ephemeral-storage limit
the token mounted|s/automountServiceAccountToken: false/automountServiceAccountToken: true/|automountServiceAccountToken is not false
privilege escalation|s/allowPrivilegeEscalation: false/allowPrivilegeEscalation: true/|allowPrivilegeEscalation is not false
a host folder|/name: tmp$/{n;/emptyDir/{s/emptyDir:/hostPath: {path: \/tmp}/;n;d}}|of type hostPath is not allowed
FAULTS
echo "ok"
