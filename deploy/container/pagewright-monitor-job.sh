#!/bin/sh
# The container's command for one pod of the Indexed monitoring Job: stores
# the search settings the pod was given (one file per setting, as a ConfigMap
# mounts them; the popularity word from a Secret) in the pod's own settings
# folder, then measures the due projects of shard JOB_COMPLETION_INDEX of
# PAGEWRIGHT_SHARDS in PAGEWRIGHT_PROJECTS.
set -eu

: "${PAGEWRIGHT_PROJECTS:?set PAGEWRIGHT_PROJECTS to the shared project folder}"
: "${PAGEWRIGHT_SHARDS:?set PAGEWRIGHT_SHARDS to the number of pods (completions)}"
: "${JOB_COMPLETION_INDEX:?run as a pod of an Indexed Job}"
cli="${PAGEWRIGHT_CLI:-pagewright-cli}"

# A pod beyond the shard count (completions raised, PAGEWRIGHT_SHARDS not)
# would leave projects unmeasured without a word: it fails, naming both.
case "$PAGEWRIGHT_SHARDS$JOB_COMPLETION_INDEX" in
  *[!0-9]*) echo "pagewright-monitor-job: PAGEWRIGHT_SHARDS ($PAGEWRIGHT_SHARDS) and JOB_COMPLETION_INDEX" \
                 "($JOB_COMPLETION_INDEX) must be whole numbers" >&2; exit 2 ;;
esac
if [ "$PAGEWRIGHT_SHARDS" -lt 1 ] || [ "$JOB_COMPLETION_INDEX" -ge "$PAGEWRIGHT_SHARDS" ]; then
  echo "pagewright-monitor-job: pod index $JOB_COMPLETION_INDEX is not below the shard count" \
       "PAGEWRIGHT_SHARDS=$PAGEWRIGHT_SHARDS: set the Job's completions and PAGEWRIGHT_SHARDS to the same number" >&2
  exit 2
fi

# The settings live in the pod's home (an emptyDir), readable by the pod only.
export HOME="${HOME:-/home/pagewright}"
export XDG_CONFIG_HOME="${XDG_CONFIG_HOME:-$HOME/.config}"
export XDG_DATA_HOME="${XDG_DATA_HOME:-$HOME/.local/share}"
umask 077
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"

if [ -n "${PAGEWRIGHT_SETTINGS_DIR:-}" ] && [ -d "$PAGEWRIGHT_SETTINGS_DIR" ]; then
  for file in "$PAGEWRIGHT_SETTINGS_DIR"/*; do
    [ -f "$file" ] || continue
    "$cli" settings "$(basename "$file")" "$(cat "$file")"
  done
fi
word="${PAGEWRIGHT_SECRET_DIR:-/etc/pagewright/secret}/popularity-word"
if [ -f "$word" ]; then
  "$cli" settings popularity-word "$(cat "$word")"
fi

exec "$cli" monitor --due --projects="$PAGEWRIGHT_PROJECTS" --shard="$JOB_COMPLETION_INDEX/$PAGEWRIGHT_SHARDS" --json
