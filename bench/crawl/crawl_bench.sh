#!/usr/bin/env bash
# The site audit against a multithreaded recursive download of the same site
# with the same number of connections: a generated static site (about 6 KB and
# 25 links a page) served by nginx on 127.0.0.1, crawled by
# `pagewright-cli crawl` (every check, the database, JSON and the report
# written) and downloaded by wget2, side by side (A B A B ...). Prints each
# run's wall time and peak memory, then the medians and their ratio.
#
#   bench/crawl/crawl_bench.sh [PAGES] [RUNS]     (defaults 10000 and 3)
#
# Needs a built tree (build/) and, for this benchmark only (not CI):
#   apt-get install wget2 nginx-light
set -euo pipefail

PAGES=${1:-10000}
RUNS=${2:-3}
CONNECTIONS=4
PORT=${PW_BENCH_PORT:-18791}
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
CLI=${PW_CLI:-$ROOT/build/programs/cli/pagewright-cli}
WORK=$(mktemp -d /tmp/pw-crawl-bench.XXXXXX)
chmod 755 "$WORK" # nginx's workers read the site as another user
SERVER_PID=

cleanup() {
  [ -n "$SERVER_PID" ] && kill "$SERVER_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

for tool in wget2 nginx /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "missing $tool: apt-get install wget2 nginx-light time" >&2; exit 1; }
done
[ -x "$CLI" ] || { echo "build pagewright-cli first ($CLI)" >&2; exit 1; }

python3 "$ROOT/bench/crawl/make_site.py" "$WORK/site" "$PAGES"
cat > "$WORK/nginx.conf" <<CONF
daemon off;
worker_processes 2;
pid $WORK/nginx.pid;
error_log $WORK/nginx.log;
events { worker_connections 256; }
http {
  access_log off;
  types { text/html html; image/png png; text/plain txt; }
  client_body_temp_path $WORK/tmp; proxy_temp_path $WORK/tmp; fastcgi_temp_path $WORK/tmp;
  uwsgi_temp_path $WORK/tmp; scgi_temp_path $WORK/tmp;
  server { listen 127.0.0.1:$PORT; root $WORK/site; index index.html; charset utf-8; }
}
CONF
mkdir -p "$WORK/tmp"
# A fresh server for every run, so that no run inherits another's connections.
start_server() {
  nginx -c "$WORK/nginx.conf" -e "$WORK/nginx.log" &
  SERVER_PID=$!
  for _ in $(seq 50); do curl -fs "http://127.0.0.1:$PORT/robots.txt" >/dev/null 2>&1 && return; sleep 0.1; done
  echo "nginx did not start" >&2
  exit 1
}
stop_server() {
  kill "$SERVER_PID" 2>/dev/null || true
  wait "$SERVER_PID" 2>/dev/null || true
  SERVER_PID=
}

START="http://127.0.0.1:$PORT/index.html"
# One measured run: "<wall seconds> <peak kB>".
measure() {
  /usr/bin/time -f "%e %M" -o "$WORK/time" "$@" >/dev/null 2>"$WORK/err" || { cat "$WORK/err" >&2; }
  cat "$WORK/time"
}

crawl_times=()
wget_times=()
for run in $(seq "$RUNS"); do
  rm -rf "$WORK/audit" "$WORK/download"
  start_server
  read -r c_wall c_mem < <(measure "$CLI" crawl "$START" --max-pages $((PAGES + 10)) --concurrency $CONNECTIONS \
    --output "$WORK/audit" --json "$WORK/audit/crawl.json")
  stop_server
  start_server
  read -r w_wall w_mem < <(measure wget2 -q -r -l inf --no-http2 --max-threads $CONNECTIONS -P "$WORK/download" "$START")
  stop_server
  pages=$(sqlite3 "$WORK/audit/crawl.sqlite" "SELECT count(*) FROM pages WHERE state = 'answered'" 2>/dev/null || echo "?")
  files=$(find "$WORK/download" -type f | wc -l)
  echo "run $run: crawl ${c_wall}s ${c_mem} kB ($pages answered)  wget2 ${w_wall}s ${w_mem} kB ($files files)"
  crawl_times+=("$c_wall $c_mem")
  wget_times+=("$w_wall $w_mem")
done

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
c_med=$(printf '%s\n' "${crawl_times[@]}" | cut -d' ' -f1 | median)
w_med=$(printf '%s\n' "${wget_times[@]}" | cut -d' ' -f1 | median)
c_peak=$(printf '%s\n' "${crawl_times[@]}" | cut -d' ' -f2 | sort -n | tail -1)
echo "pages: $PAGES  connections: $CONNECTIONS"
echo "median wall: crawl ${c_med}s, wget2 ${w_med}s, ratio $(awk -v a="$c_med" -v b="$w_med" 'BEGIN {printf "%.2f", a / b}')"
echo "crawl peak memory: $((c_peak / 1024)) MB"
