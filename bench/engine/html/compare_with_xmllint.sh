#!/usr/bin/env bash
# Whole-process comparison on the synthetic 1 MB result page:
# `pagewright-cli xpath` against `xmllint --html --xpath` (libxml2), same file,
# same expression; median wall and CPU time of RUNS runs each (interleaved),
# the ratios, and the median peak memory of each. On a busy machine the
# CPU figures are the steadier ones.
# Usage: bench/engine/html/compare_with_xmllint.sh BUILD_DIR [RUNS]
set -euo pipefail
build=${1:?build directory}
runs=${2:-21}
cli="$build/programs/cli/pagewright-cli"
writer="$build/bench/engine/html/write_result_page"
expr='//div[@class="g"]/h3[@class="r"]/a'
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
page="$work/results.html"
"$writer" "$page" 3000
size=$(stat -c %s "$page")

# Both must find the same links, or the timing means nothing.
ours=$("$cli" xpath "$page" "$expr" | wc -l)
theirs=$(xmllint --html --xpath "count($expr)" "$page" 2>/dev/null)
echo "page: $size bytes; nodes found: pagewright-cli $ours, xmllint $theirs"
[ "$ours" = "$theirs" ] || { echo "node counts differ" >&2; exit 1; }

# One run: wall seconds and CPU seconds (user + system), from GNU time.
time_one() {
    /usr/bin/time -f '%e %U %S' "$@" 2>&1 >/dev/null | tail -n1 | awk '{ printf "%s %.3f\n", $1, $2 + $3 }'
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

: >"$work/ours"; : >"$work/theirs"
for _ in $(seq "$runs"); do
    time_one "$cli" xpath "$page" "$expr" >>"$work/ours"
    time_one xmllint --html --xpath "$expr" "$page" >>"$work/theirs"
done
wall_ours=$(cut -d' ' -f1 "$work/ours" | median)
wall_theirs=$(cut -d' ' -f1 "$work/theirs" | median)
cpu_ours=$(cut -d' ' -f2 "$work/ours" | median)
cpu_theirs=$(cut -d' ' -f2 "$work/theirs" | median)
awk -v a="$wall_ours" -v b="$wall_theirs" -v c="$cpu_ours" -v d="$cpu_theirs" -v n="$runs" 'BEGIN {
    printf "median of %d runs, wall: pagewright-cli %.0f ms, xmllint %.0f ms, ratio %.2f\n", n, a*1000, b*1000, a/b
    printf "median of %d runs, CPU (user+sys): pagewright-cli %.0f ms, xmllint %.0f ms, ratio %.2f\n", n, c*1000, d*1000, c/d }'

# Peak resident memory (KiB), median of RUNS runs (it moves by a few hundred
# KiB from run to run); the start-up footprint is a run on an empty page.
: >"$work/empty.html"
peak() {
    for _ in $(seq "$runs"); do /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n1; done | median
}
base=$(peak "$cli" xpath "$work/empty.html" "$expr")
full=$(peak "$cli" xpath "$page" "$expr")
xml=$(peak xmllint --html --xpath "$expr" "$page")
awk -v base="$base" -v full="$full" -v xml="$xml" -v size="$size" 'BEGIN {
    printf "peak RSS: pagewright-cli %d KiB (start-up %d KiB, growth %d KiB = %.2f x page), xmllint %d KiB\n",
        full, base, full - base, (full - base) * 1024 / size, xml }'
