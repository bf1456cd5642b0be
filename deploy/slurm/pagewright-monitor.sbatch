#!/bin/bash
# One day's rank monitoring of a shared folder of Pagewright projects as a
# Slurm array job: task I of N measures the due projects of shard I/N.
# A project is checked and stamped under its file's lock, so tasks that
# overlap (a resubmitted array, a requeued task) never measure it twice.
#
#   sbatch --array=0-3 deploy/slurm/pagewright-monitor.sbatch
#   (a stepped array, --array=0-6:2, works too: each task measures the shard
#   of its position in the array)
#
# Environment (exported to the job by sbatch):
#   PAGEWRIGHT_PROJECTS  the shared project folder (required; the same
#                        folder on every node, mounted anywhere)
#   PAGEWRIGHT_CLI       the program (default: pagewright-cli on PATH)
#   XDG_CONFIG_HOME      where the stored search settings live
#                        ("pagewright-cli settings" writes them there)
#
#SBATCH --job-name=pagewright-monitor
#SBATCH --array=0-3
#SBATCH --ntasks=1
#SBATCH --cpus-per-task=1
#SBATCH --mem=512M
#SBATCH --time=02:00:00
#SBATCH --output=pagewright-monitor-%A_%a.out
set -euo pipefail

: "${PAGEWRIGHT_PROJECTS:?set PAGEWRIGHT_PROJECTS to the shared project folder}"
: "${SLURM_ARRAY_TASK_ID:?submit this script as an array job (--array=0-N)}"
cli="${PAGEWRIGHT_CLI:-pagewright-cli}"
# The shard is the task's position in the array: for --array=0-3 task 2 is
# shard 2/4, for --array=0-6:2 (or 0,2,4,6) task 4 is shard 2/4. An array
# whose tasks are not evenly spaced (1,2,5) gives no position; it is refused
# before anything is measured, since its tasks would not cover every project.
: "${SLURM_ARRAY_TASK_COUNT:?this Slurm does not give the number of tasks of the array (SLURM_ARRAY_TASK_COUNT)}"
min="${SLURM_ARRAY_TASK_MIN:-0}"
step="${SLURM_ARRAY_TASK_STEP:-1}"
max="${SLURM_ARRAY_TASK_MAX:-$(( min + (SLURM_ARRAY_TASK_COUNT - 1) * step ))}"
count="$SLURM_ARRAY_TASK_COUNT"
if [ "$step" -lt 1 ] || [ $(( (max - min) % step )) -ne 0 ] || [ $(( (max - min) / step + 1 )) -ne "$count" ] \
   || [ $(( (SLURM_ARRAY_TASK_ID - min) % step )) -ne 0 ]; then
  echo "pagewright-monitor: the array's $count tasks from $min to $max (step $step) are not evenly spaced," \
       "so task $SLURM_ARRAY_TASK_ID has no shard; submit with --array=0-$(( count - 1 ))" >&2
  exit 2
fi
index=$(( (SLURM_ARRAY_TASK_ID - min) / step ))

exec "$cli" monitor --due --projects="$PAGEWRIGHT_PROJECTS" --shard="$index/$count" --json
