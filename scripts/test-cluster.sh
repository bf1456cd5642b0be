#!/usr/bin/env bash
# Rank monitoring on a single-node Slurm cluster: installs slurm-wlm and munge
# (Debian) when missing, starts munged, slurmctld and slurmd on 127.0.0.1 with
# a generated slurm.conf (4 CPUs declared), creates 1,000 projects against
# stand-in search engines on 127.0.0.1 (search pause 0), submits
# deploy/slurm/pagewright-monitor.sbatch as an array of 4 tasks, waits
# (bounded), and checks that every project got exactly one new day, that no
# project was measured twice and that no project file is damaged. Then it
# stops what it started.
#
#   scripts/test-cluster.sh [--build DIR] [--projects N] [--single]
#
# --single also times one worker ("monitor --due" without shards) over the
# same projects, after the cluster run, for comparison.
# Needs root (or sudo) for the packages and the munge daemon; the programs
# come from the build folder (default build/).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
projects=1000
single=0
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$(cd "$2" && pwd)"; shift 2 ;;
    --projects) projects="$2"; shift 2 ;;
    --single) single=1; shift ;;
    *) echo "usage: $0 [--build DIR] [--projects N] [--single]" >&2; exit 2 ;;
  esac
done
cli="$build/programs/cli/pagewright-cli"
engines="$build/tests/support/pw-stand-in-engines"
for program in "$cli" "$engines"; do
  [ -x "$program" ] || { echo "test-cluster: $program is missing (cmake --build $build)" >&2; exit 2; }
done

if [ "$(id -u)" -eq 0 ]; then SUDO=(); else SUDO=(sudo); fi
say() { echo "test-cluster: $*"; }
fail() { echo "test-cluster: FAIL: $*" >&2; exit 1; }

# --- packages ---------------------------------------------------------------
need=()
for package in slurm-wlm munge; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || need+=("$package")
done
if [ ${#need[@]} -gt 0 ]; then
  say "installing ${need[*]}"
  "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi

work="$(mktemp -d /tmp/pagewright-cluster.XXXXXX)"
# munged wants its socket in a folder of its own user: /run/munge, under a name of this run.
socket="/run/munge/pagewright-test-$$.socket"
munge_pid="/run/munge/pagewright-test-$$.pid"
chmod 755 "$work"
pids=()
stop_all() {
  set +e
  [ -n "${SLURM_CONF:-}" ] && [ -f "$SLURM_CONF" ] && scancel --quiet --user="$(id -un)" 2>/dev/null
  for pidfile in "$work/slurmd.pid" "$work/slurmctld.pid"; do
    [ -f "$pidfile" ] && "${SUDO[@]}" kill "$(cat "$pidfile")" 2>/dev/null
  done
  [ -f "$munge_pid" ] && "${SUDO[@]}" kill "$(cat "$munge_pid")" 2>/dev/null
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  sleep 1
  if [ "${KEEP_CLUSTER_FILES:-0}" != 1 ]; then "${SUDO[@]}" rm -rf "$work"; fi
}
trap stop_all EXIT

# --- munge ------------------------------------------------------------------
if [ ! -s /etc/munge/munge.key ]; then
  "${SUDO[@]}" mkdir -p /etc/munge
  "${SUDO[@]}" dd if=/dev/urandom of=/etc/munge/munge.key bs=1024 count=1 status=none
fi
"${SUDO[@]}" chown munge:munge /etc/munge /etc/munge/munge.key
"${SUDO[@]}" chmod 0700 /etc/munge
"${SUDO[@]}" chmod 0400 /etc/munge/munge.key
"${SUDO[@]}" mkdir -p /run/munge /var/lib/munge /var/log/munge
"${SUDO[@]}" chown munge:munge /run/munge /var/lib/munge /var/log/munge
"${SUDO[@]}" runuser -u munge -- /usr/sbin/munged --socket="$socket" --pid-file="$munge_pid" \
  --log-file="/var/log/munge/pagewright-test-$$.log" --seed-file="/var/lib/munge/pagewright-test.seed" --force
for _ in $(seq 50); do [ -S "$socket" ] && break; sleep 0.1; done
[ -S "$socket" ] || fail "munged did not start ($(tail -3 "/var/log/munge/pagewright-test-$$.log" 2>/dev/null))"

# --- slurm ------------------------------------------------------------------
# Ports of this run, away from the usual 6817/6818 of a real cluster.
free_port() {
  local port
  while :; do
    port=$(( 20000 + RANDOM % 20000 ))
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || { echo "$port"; return; }
  done
}
host="$(hostname -s)"
memory=$(( $(awk '/MemTotal/ {print $2}' /proc/meminfo) / 1024 / 2 ))
mkdir -p "$work/state" "$work/spool"
export SLURM_CONF="$work/slurm.conf"
cat >"$SLURM_CONF" <<CONF
ClusterName=pagewright-test
SlurmctldHost=$host(127.0.0.1)
SlurmctldPort=$(free_port)
SlurmdPort=$(free_port)
SlurmUser=$(id -un)
SlurmdUser=root
AuthType=auth/munge
AuthInfo=socket=$socket
CredType=cred/munge
StateSaveLocation=$work/state
SlurmdSpoolDir=$work/spool
SlurmctldPidFile=$work/slurmctld.pid
SlurmdPidFile=$work/slurmd.pid
SlurmctldLogFile=$work/slurmctld.log
SlurmdLogFile=$work/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SlurmdParameters=config_overrides
SchedulerType=sched/builtin
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
MpiDefault=none
ReturnToService=2
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
MinJobAge=300
NodeName=$host NodeAddr=127.0.0.1 CPUs=4 RealMemory=$memory State=UNKNOWN
PartitionName=test Nodes=$host Default=YES MaxTime=INFINITE State=UP
CONF
"${SUDO[@]}" env SLURM_CONF="$SLURM_CONF" slurmctld -i -f "$SLURM_CONF"
"${SUDO[@]}" env SLURM_CONF="$SLURM_CONF" slurmd -f "$SLURM_CONF"
for _ in $(seq 100); do
  state="$(sinfo -h -n "$host" -o %T 2>/dev/null || true)"
  [ "$state" = idle ] && break
  sleep 0.2
done
[ "${state:-}" = idle ] || fail "the node did not come up (state '${state:-}'): $(tail -5 "$work/slurmctld.log" "$work/slurmd.log" 2>/dev/null)"
say "cluster up: node $host, 4 CPUs declared"

# --- stand-in engines and settings -------------------------------------------
"$engines" >"$work/engines.txt" 2>"$work/engines.log" &
pids+=($!)
for _ in $(seq 50); do grep -q '^ca-certificates=' "$work/engines.txt" 2>/dev/null && break; sleep 0.1; done
value() { sed -n "s/^$1=//p" "$work/engines.txt"; }
[ -n "$(value google-host)" ] || fail "the stand-in engines did not start"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
"$cli" settings google-host "$(value google-host)"
"$cli" settings bing-host "$(value bing-host)"
"$cli" settings ca-certificates "$(value ca-certificates)"
"$cli" settings search-pause 0

# --- projects ---------------------------------------------------------------
folder="$work/projects"
make_projects() {
  rm -rf "$folder"
  bash "$root/scripts/make-monitor-projects.sh" "$folder" "$projects" "$(value yahoo)"
}
make_projects
today="$(date +%Y-%m-%d)"

# Every project: 2 keywords x 3 families on one page = 6 positions of today,
# each 3 (the stand-ins list the shop third), in 6 history sets; one stamp;
# nothing else in the folder.
check_projects() {
  local outputs=("$@")
  local measured duplicates bad
  measured="$(cat "${outputs[@]}" | grep -c '"project":' || true)"
  duplicates="$(cat "${outputs[@]}" | grep '"project":' | sort | uniq -d | head -3)"
  [ -z "$duplicates" ] || fail "measured twice: $duplicates"
  [ "$measured" -eq "$projects" ] || fail "$measured of $projects projects measured"
  if grep -q '"error": "' "${outputs[@]}"; then fail "errors: $(grep -h '"error": "' "${outputs[@]}" | head -3)"; fi
  bad="$(find "$folder" -name '*.pgwr' -print0 | xargs -0 awk -v today="$today" '
    FNR == 1 { if (NR > 1) check(); file = FILENAME; days = 0; good = 0; sets = 0; stamps = 0; first = $0; broken = 0 }
    /^\[Monitoring Set [0-9]+\]$/ { sets++ }
    /^Last Measured=[0-9T:Z-]+$/ { stamps++ }
    $0 ~ "^" today "=" { days++; if ($0 == today "=3") good++ }
    !/^(\[[^]]+\]|[A-Za-z0-9 -]+=.*)$/ { broken++ }
    function check() {
      if (first != "[Web Page]" || days != 6 || good != 6 || sets != 6 || stamps != 1 || broken)
        print file ": " days " days, " good " at 3, " sets " sets, " stamps " stamps, " broken " bad lines"
    }
    END { check() }' | head -5)"
  [ -z "$bad" ] || fail "damaged or wrongly measured projects:
$bad"
  local others
  others="$(find "$folder" -type f ! -name '*.pgwr' | head -3)"
  [ -z "$others" ] || fail "files left behind: $others"
  [ "$(find "$folder" -name '*.pgwr' | wc -l)" -eq "$projects" ] || fail "project files missing"
}

# --- the array job ----------------------------------------------------------
say "$projects projects, submitting the array job of 4 tasks"
start=$(date +%s%N)
job="$(sbatch --parsable --array=0-3 --chdir="$work" --output="$work/task-%a.json" --error="$work/task-%a.err" \
  --export=ALL,PAGEWRIGHT_PROJECTS="$folder",PAGEWRIGHT_CLI="$cli" "$root/deploy/slurm/pagewright-monitor.sbatch")"
deadline=$(( $(date +%s) + ${CLUSTER_WAIT_SECONDS:-170} ))
while squeue -h -j "$job" 2>/dev/null | grep -q .; do
  [ "$(date +%s)" -lt "$deadline" ] || fail "the array job $job did not end in time"
  sleep 0.5
done
cluster_ms=$(( ($(date +%s%N) - start) / 1000000 ))
for task in 0 1 2 3; do
  [ -s "$work/task-$task.json" ] || fail "task $task wrote no report: $(cat "$work/task-$task.err" 2>/dev/null)"
done
check_projects "$work"/task-{0,1,2,3}.json
for task in 0 1 2 3; do
  say "task $task measured $(grep -c '"project":' "$work/task-$task.json") projects"
done
say "PASS: 4-shard array job over $projects projects in ${cluster_ms} ms (submit to last task done)"

# A second round the same day finds nothing due.
"$cli" monitor --due --projects="$folder" --json >"$work/again.json" 2>/dev/null
[ "$(tr -d ' \n' <"$work/again.json")" = "[]" ] || fail "a second round measured again"

if [ "$single" = 1 ]; then
  make_projects
  start=$(date +%s%N)
  "$cli" monitor --due --projects="$folder" --json >"$work/single.json"
  single_ms=$(( ($(date +%s%N) - start) / 1000000 ))
  check_projects "$work/single.json"
  say "one worker over $projects projects in ${single_ms} ms"
fi
