#!/usr/bin/env bash
# The Slurm batch script and the container's job script, run against a
# project folder without a scheduler: each passes its shard to
# "monitor --due --projects", and the job script stores the settings of its
# ConfigMap and Secret folders before that.
#   monitor_job_scripts_test.sh PAGEWRIGHT_CLI SOURCE_DIR
set -euo pipefail
cli="$1"
source_dir="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

bash -n "$source_dir/deploy/slurm/pagewright-monitor.sbatch" || fail "sbatch script syntax"
sh -n "$source_dir/deploy/container/pagewright-monitor-job.sh" || fail "job script syntax"

# A project switched off: nothing is due, so nothing reaches a search engine.
mkdir -p "$work/projects/a" "$work/settings" "$work/secret" "$work/home"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
"$cli" project create "$work/projects/a/shop.pgwr" --page https://shop.example/ --keyword shoes --monitor off

# Slurm: task 1 of an array 0-2.
out="$(PAGEWRIGHT_PROJECTS="$work/projects" PAGEWRIGHT_CLI="$cli" SLURM_ARRAY_TASK_ID=1 SLURM_ARRAY_TASK_COUNT=3 \
  SLURM_ARRAY_TASK_MIN=0 SLURM_ARRAY_TASK_MAX=2 bash "$source_dir/deploy/slurm/pagewright-monitor.sbatch")"
[ "$out" = "[
]" ] || fail "sbatch output: $out"
if PAGEWRIGHT_PROJECTS="$work/projects" PAGEWRIGHT_CLI="$cli" bash "$source_dir/deploy/slurm/pagewright-monitor.sbatch" 2>/dev/null; then
  fail "sbatch script ran outside an array job"
fi

# Each task's shard is its position in the array; an array without evenly
# spaced tasks is refused before anything runs. A stand-in program prints
# the shard it was given.
printf '#!/bin/sh\nfor a; do case "$a" in --shard=*) echo "${a#--shard=}";; esac; done\n' >"$work/shard-cli"
chmod +x "$work/shard-cli"
#    array       task count min max step  shard
while read -r array id count min max step expected; do
  [ "$step" = - ] && step=""
  got="$(env ${step:+SLURM_ARRAY_TASK_STEP=$step} PAGEWRIGHT_PROJECTS="$work/projects" PAGEWRIGHT_CLI="$work/shard-cli" \
    SLURM_ARRAY_TASK_ID="$id" SLURM_ARRAY_TASK_COUNT="$count" SLURM_ARRAY_TASK_MIN="$min" SLURM_ARRAY_TASK_MAX="$max" \
    bash "$source_dir/deploy/slurm/pagewright-monitor.sbatch" 2>"$work/slurm-err.txt")" || got="refused"
  [ "$got" = "$expected" ] || fail "array $array, task $id: shard $got, not $expected ($(cat "$work/slurm-err.txt"))"
  if [ "$expected" = refused ]; then
    grep -q "submit with --array=0-$((count - 1))" "$work/slurm-err.txt" || fail "array $array: no reason given"
  fi
done <<'ARRAYS'
0-3         2 4 0 3 -  2/4
1-4         1 4 1 4 -  0/4
0-6:2       4 4 0 6 2  2/4
1,3,5,7     7 4 1 7 2  3/4
1,3,5,7     5 4 1 7 -  refused
1,2,5       2 3 1 5 -  refused
ARRAYS

# Kubernetes: pod 2 of 4, settings from the ConfigMap and Secret folders.
printf '127.0.0.1:9' >"$work/settings/bing-host"
printf '0' >"$work/settings/search-pause"
printf 's3cret word' >"$work/secret/popularity-word"
env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$work/home" PAGEWRIGHT_PROJECTS="$work/projects" PAGEWRIGHT_SHARDS=4 \
  JOB_COMPLETION_INDEX=2 PAGEWRIGHT_CLI="$cli" PAGEWRIGHT_SETTINGS_DIR="$work/settings" PAGEWRIGHT_SECRET_DIR="$work/secret" \
  sh "$source_dir/deploy/container/pagewright-monitor-job.sh" >"$work/out.json" 2>"$work/err.txt" \
  || fail "job script: $(cat "$work/err.txt")"
[ "$(cat "$work/out.json")" = "[
]" ] || fail "job script output: $(cat "$work/out.json")"
stored="$(HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" "$cli" settings)"
grep -qx 'bing-host=127.0.0.1:9' <<<"$stored" || fail "bing-host not stored: $stored"
grep -qx 'search-pause=0' <<<"$stored" || fail "search-pause not stored: $stored"
grep -qx 'popularity-word=\*\*\*\*\*\*\*\*' <<<"$stored" || fail "popularity word not stored: $stored"
conf="$(find "$work/home/.config" -name '*.conf' | head -1)"
[ "$(stat -c %a "$conf")" = 600 ] || fail "settings file readable by others: $(stat -c %a "$conf")"
if env -u JOB_COMPLETION_INDEX HOME="$work/home" PAGEWRIGHT_PROJECTS="$work/projects" PAGEWRIGHT_SHARDS=4 \
  PAGEWRIGHT_CLI="$cli" sh "$source_dir/deploy/container/pagewright-monitor-job.sh" 2>/dev/null; then
  fail "job script ran outside an Indexed Job"
fi
# A pod whose index is not below the shard count fails, saying why.
if HOME="$work/home" PAGEWRIGHT_PROJECTS="$work/projects" PAGEWRIGHT_SHARDS=4 JOB_COMPLETION_INDEX=4 \
  PAGEWRIGHT_CLI="$work/shard-cli" sh "$source_dir/deploy/container/pagewright-monitor-job.sh" 2>"$work/err.txt"; then
  fail "job script ran pod 4 of 4 shards"
fi
grep -q "pod index 4 is not below the shard count PAGEWRIGHT_SHARDS=4" "$work/err.txt" || fail "pod 4 of 4: $(cat "$work/err.txt")"
echo "ok"
