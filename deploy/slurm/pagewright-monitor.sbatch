#!/bin/bash
# One day's rank monitoring of a shared folder of Pagewright projects as a
# Slurm array job: task I of N measures the due projects of shard I/N.
# A project is checked and stamped under its file's lock, so tasks that
# overlap (a resubmitted array, a requeued task) never measure it twice.
#
#   sbatch --array=0-3 deploy/slurm/pagewright-monitor.sbatch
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
# The number of tasks, whatever the array's first index is.
count="${SLURM_ARRAY_TASK_COUNT:-1}"
index=$(( SLURM_ARRAY_TASK_ID - ${SLURM_ARRAY_TASK_MIN:-0} ))

exec "$cli" monitor --due --projects="$PAGEWRIGHT_PROJECTS" --shard="$index/$count" --json
