#!/usr/bin/env bash
# Measures one whole run of binpal, as the release preset builds it, against
# two yardsticks:
#   the floor  (bench/podloga.cpp): a program of binpal's shape, the same two
#              streams and 5000 formatted reads, no digit strings, no checks,
#              and no durable write (its result neither flushed nor renamed);
#   the limit  (bench/granica.cpp): the least any program can do for the job,
#              read(2), a pointer parse and a test on the bits, its result
#              replaced as durably as binpal's, linked statically.
# Instructions under callgrind decide (they repeat on a busy machine); wall
# time is printed beside them, as the median of pairwise ratios.
# Fails if binpal costs more than 2.0 times the floor or 5.5 times the limit,
# if its count differs from the limit's, or if 256 MiB of data after the
# 5000th number changes its peak memory or its instruction count.
#
#   bash bench/pomiar.sh            (from anywhere in a clone)
set -euo pipefail
cd "$(dirname "$0")/.."
# The same runs whatever the caller's locale.
export LC_ALL=C

floor_limit=2.0
limit_limit=5.5
aim=4.5
pairs=31
cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
cmake --preset bench >/dev/null
cmake --build --preset bench >/dev/null
binpal=$PWD/build/release/bin/binpal
floor=$PWD/build/bench/bench/podloga
limit=$PWD/build/bench/bench/granica
work=$PWD/build/bench/bench-tree
rm -rf "$work"
mkdir -p "$work/rqo2021/Dane_PR2s/PR2s" "$work/a/b"
data=$work/rqo2021/Dane_PR2s/PR2s/dane.txt
build/bench/generuj 4 5000 >"$data"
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

ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'
}

# Wall time of one run of $1, in microseconds, with no process of the
# shell's own in the measurement.
wall_us() {
    local t0 t1
    t0=$EPOCHREALTIME
    "$1"
    t1=$EPOCHREALTIME
    echo $(((${t1/./} - ${t0/./})))
}

"$limit"
limit_count=$(cat wyniki4_2.txt)
"$binpal"
count=$(cat wyniki4_2.txt)
ours=$(instructions "$binpal")
floor_ir=$(instructions "$floor")
limit_ir=$(instructions "$limit")
to_floor=$(ratio "$ours" "$floor_ir")
to_limit=$(ratio "$ours" "$limit_ir")
echo "data: 5000 numbers from generuj 4 5000; count $count (limit program: $limit_count)"
printf '%-8s %12s instructions\n' binpal "$ours" floor "$floor_ir" limit "$limit_ir"
echo "binpal/floor: $to_floor (fails above $floor_limit)"
echo "binpal/limit: $to_limit (fails above $limit_limit; the aim is $aim)"

# Alternating runs, so that both programs meet the same machine load.
ratios=()
for ((i = 0; i < pairs; i++)); do
    a=$(wall_us "$binpal")
    b=$(wall_us "$limit")
    ratios+=("$(ratio "$a" "$b")")
done
median=$(printf '%s\n' "${ratios[@]}" | sort -n | sed -n "$(((pairs + 1) / 2))p")
echo "wall time binpal/limit: median $median of $pairs pairs (printed, not checked)"

plain_peak=$(peak_kib "$binpal")
# 256 MiB of further numbers that must never be read.
head -c 268435456 < <(yes 1234567890) >>"$data"
big_peak=$(peak_kib "$binpal")
big=$(instructions "$binpal")
big_count=$(cat wyniki4_2.txt)
rm -f "$data"
echo "with 256 MiB after the 5000th number:"
printf '  %-8s %8s KiB peak %12s instructions\n' plain "$plain_peak" "$ours" \
    +256MiB "$big_peak" "$big"

status=0
if awk -v r="$to_floor" -v l="$floor_limit" 'BEGIN { exit !(r > l) }'; then
    echo "FAIL: binpal costs $to_floor times the floor, above $floor_limit"
    status=1
fi
if awk -v r="$to_limit" -v l="$limit_limit" 'BEGIN { exit !(r > l) }'; then
    echo "FAIL: binpal costs $to_limit times the limit, above $limit_limit"
    status=1
fi
if [ "$count" != "$limit_count" ]; then
    echo "FAIL: binpal counts $count, the limit program $limit_count"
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
