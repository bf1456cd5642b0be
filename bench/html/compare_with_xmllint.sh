#!/usr/bin/env bash
# Whole-process comparison on the synthetic 1 MB result page:
# `pagewright-cli xpath` against `xmllint --html --xpath` (libxml2), same file,
# same expression; median wall time of RUNS runs each (interleaved), the
# ratio, and the peak memory of one run of each.
# Usage: bench/html/compare_with_xmllint.sh BUILD_DIR [RUNS]
set -euo pipefail
build=${1:?build directory}
runs=${2:-21}
cli="$build/cli/pagewright-cli"
writer="$build/bench/html/write_result_page"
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

now_ns() { date +%s%N; }
time_one() { # prints elapsed ns
    local t0 t1
    t0=$(now_ns); "$@" >/dev/null 2>&1; t1=$(now_ns)
    echo $((t1 - t0))
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

: >"$work/ours"; : >"$work/theirs"
for _ in $(seq "$runs"); do
    time_one "$cli" xpath "$page" "$expr" >>"$work/ours"
    time_one xmllint --html --xpath "$expr" "$page" >>"$work/theirs"
done
m_ours=$(median <"$work/ours")
m_theirs=$(median <"$work/theirs")
awk -v a="$m_ours" -v b="$m_theirs" -v n="$runs" 'BEGIN {
    printf "median of %d runs: pagewright-cli %.1f ms, xmllint %.1f ms, ratio %.2f\n", n, a/1e6, b/1e6, a/b }'

# Peak resident memory (KiB); the start-up footprint is a run on an empty page.
: >"$work/empty.html"
peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n1; }
base=$(peak "$cli" xpath "$work/empty.html" "$expr")
full=$(peak "$cli" xpath "$page" "$expr")
xml=$(peak xmllint --html --xpath "$expr" "$page")
awk -v base="$base" -v full="$full" -v xml="$xml" -v size="$size" 'BEGIN {
    printf "peak RSS: pagewright-cli %d KiB (start-up %d KiB, growth %d KiB = %.2f x page), xmllint %d KiB\n",
        full, base, full - base, (full - base) * 1024 / size, xml }'
