#!/usr/bin/env bash
# Speed of "pagewright-cli monitor --due --projects" (figures for the notes):
#   measure  one worker over 1,000 projects x 2 keywords x 3 families against
#            stand-in engines on 127.0.0.1 with search pause 0 (each run on a
#            fresh copy of the folder; the copy is part of the time)
#   pick     picking the due projects of one shard out of 100,000 project
#            files that are all measured already, so the run is the picking
#            alone (process start included)
# Times with farm-bench (medians), hyperfine where farm-bench is missing.
#
#   bench/fleet/monitor_due_bench.sh [--build DIR] [measure] [pick]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$root/build"
if [ "${1:-}" = "--build" ]; then build="$(cd "$2" && pwd)"; shift 2; fi
[ $# -gt 0 ] || set -- measure pick
cli="$build/programs/cli/pagewright-cli"
engines="$build/tests/support/pw-stand-in-engines"
work="$(mktemp -d /tmp/pagewright-due-bench.XXXXXX)"
engine_pid=""
trap '[ -n "$engine_pid" ] && kill "$engine_pid"; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime" CLI="$cli" W="$work"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

time_it() { # RUNS COMMAND...
  local runs="$1"; shift
  if command -v farm-bench >/dev/null; then
    farm-bench -n "$runs" --warmup 1 --timeout 3000 -- "$@"
  else
    hyperfine --runs "$runs" --warmup 1 "$(printf '%q ' "$@")"
  fi
}

for what in "$@"; do
  case "$what" in
    measure)
      "$engines" >"$work/engines.txt" 2>/dev/null &
      engine_pid=$!
      for _ in $(seq 50); do grep -q '^ca-certificates=' "$work/engines.txt" 2>/dev/null && break; sleep 0.1; done
      value() { sed -n "s/^$1=//p" "$work/engines.txt"; }
      "$cli" settings google-host "$(value google-host)"
      "$cli" settings bing-host "$(value bing-host)"
      "$cli" settings ca-certificates "$(value ca-certificates)"
      "$cli" settings search-pause 0
      bash "$root/scripts/make-monitor-projects.sh" "$work/template" 1000 "$(value yahoo)"
      echo "== one worker, 1,000 due projects x 2 keywords x 3 families, pause 0"
      time_it "${RUNS:-3}" sh -c 'rm -rf "$W/run" && cp -r "$W/template" "$W/run" && exec "$CLI" monitor --due --projects="$W/run" >/dev/null'
      ;;
    pick)
      now="$(date -u +%Y-%m-%dT%H:%M:%SZ)"
      bash "$root/scripts/make-monitor-projects.sh" "$work/large" 100000 127.0.0.1:1 "$now"
      for shard in 0/1 0/4 0/16; do
        echo "== picking shard $shard of 100,000 project files (none due)"
        time_it "${RUNS:-5}" "$cli" monitor --due --projects="$work/large" --shard="$shard"
      done
      ;;
    *) echo "unknown: $what (measure, pick)" >&2; exit 2 ;;
  esac
done
