#!/usr/bin/env bash
# Measures one whole run of binpal against the floor program, by instruction
# count under callgrind (repeatable on a busy machine, unlike wall time).
# Fails if binpal costs more than twice the floor, or if 256 MiB of data after
# the 5000th number changes its peak memory or its instruction count.
#
#   bash bench/run.sh            (from the repository root; builds the bench preset)
set -euo pipefail
cd "$(dirname "$0")/.."

limit=2.0
cmake --preset bench >/dev/null
cmake --build --preset bench >/dev/null
bin=$PWD/build/bench
work=$bin/bench-tree
rm -rf "$work"
mkdir -p "$work/rqo2021/Dane_PR2s/PR2s" "$work/a/b"
data=$work/rqo2021/Dane_PR2s/PR2s/dane.txt
"$bin/generuj" 4 5000 >"$data"
cd "$work/a/b"

# Instructions of one whole run of $1, process start and exit included.
instructions() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" 2>&1 |
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

# Peak resident memory of one run of $1, in KiB.
peak_kib() {
    /usr/bin/time -f '%M' "$1" 2>&1 >/dev/null | tail -n 1
}

# Fastest of seven runs of $1, in microseconds.
best_us() {
    local best='' t0 t1 i
    for i in 1 2 3 4 5 6 7; do
        t0=$(date +%s%N)
        "$1"
        t1=$(date +%s%N)
        t=$(((t1 - t0) / 1000))
        if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
    done
    echo "$best"
}

"$bin/binpal"
count=$(cat wyniki4_2.txt)
ours=$(instructions "$bin/binpal")
floor=$(instructions "$bin/bench/floor")
ratio=$(awk -v a="$ours" -v b="$floor" 'BEGIN { printf "%.2f", a / b }')
echo "data: 5000 numbers from generuj 4 5000; count $count"
printf '%-8s %12s instructions\n' binpal "$ours" floor "$floor"
echo "ratio:   $ratio (limit $limit)"

plain_peak=$(peak_kib "$bin/binpal")
plain_us=$(best_us "$bin/binpal")
# 256 MiB of further numbers that must never be read.
head -c 268435456 < <(yes 1234567890) >>"$data"
big_peak=$(peak_kib "$bin/binpal")
big_us=$(best_us "$bin/binpal")
big=$(instructions "$bin/binpal")
big_count=$(cat wyniki4_2.txt)
rm -f "$data"
echo "with 256 MiB after the 5000th number:"
printf '  %-8s %8s KiB peak %8s us %12s instructions\n' plain "$plain_peak" "$plain_us" "$ours" \
    +256MiB "$big_peak" "$big_us" "$big"

status=0
if awk -v r="$ratio" -v l="$limit" 'BEGIN { exit !(r > l) }'; then
    echo "FAIL: binpal costs $ratio times the floor, above $limit"
    status=1
fi
if [ "$big_count" != "$count" ]; then
    echo "FAIL: the trailing data changed the count ($count, then $big_count)"
    status=1
fi
if [ "$big_peak" -gt $((plain_peak + 1024)) ]; then
    echo "FAIL: the trailing data raised the peak memory ($plain_peak KiB, then $big_peak KiB)"
    status=1
fi
if [ "$big" -gt $((ours + ours / 100)) ]; then
    echo "FAIL: the trailing data raised the instruction count ($ours, then $big)"
    status=1
fi
exit $status
