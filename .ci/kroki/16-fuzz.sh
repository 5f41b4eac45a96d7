#!/usr/bin/env bash
# the libFuzzer target for 60 s from the seed corpus (clang, libFuzzer, ASan, UBSan)
. "$(dirname "$0")/../wspolne.sh"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
corpus=$(brudnopis corpus)
if ! build/fuzz/fuzz/zlicz_fuzz -max_total_time=60 -max_len=65536 -timeout=10 \
    -rss_limit_mb=4096 -artifact_prefix=build/fuzz/ -print_final_stats=1 \
    "$corpus" fuzz/corpus >build/fuzz/fuzz.log 2>&1; then
    tail -n 60 build/fuzz/fuzz.log
    fail "fuzz: a finding; the input is in build/fuzz/ (crash-*, leak-*, timeout-*)"
fi
tail -n 6 build/fuzz/fuzz.log
