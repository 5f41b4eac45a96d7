#!/usr/bin/env bash
# Writes the fuzz seed corpus from our own generator:
#   fuzz/ziarna.sh path/to/generuj fuzz/corpus
# The first byte of each seed is how many bytes each refill of the data
# stream's buffer hands out (0 for all at once).
set -euo pipefail
gen=$1
out=$2
mkdir -p "$out"

{ printf '\000'; "$gen" 1 5000; } >"$out/valid"
{ printf '\007'; "$gen" 2 5100 | sed 's/$/\r/'; } >"$out/valid-crlf-longer"
{ printf '\003'; "$gen" 9 5000 | tr '\n' '\r'; } >"$out/valid-cr"
{ printf '\000\xef\xbb\xbf'; "$gen" 3 5000; } >"$out/bom"
{ printf '\001'; "$gen" 4 4999; } >"$out/short"
{ printf '\377'; "$gen" 5 2500; printf '12abc\n'; "$gen" 6 2500; } >"$out/bad-token"
{ printf '\002'; "$gen" 7 4000; printf '2147483648\n'; "$gen" 8 1000; } >"$out/out-of-range"
printf '\0015 9\t6\n10\v12\f11\r13 0 -7 +8\n' >"$out/small"
printf -- '\002-2147483648 +2147483647 -0 +007 2147483647 -2147483649 99999999999999999999\n' >"$out/limits"
printf '\0051 2 3.5 - + 0x10 \x00\x01 7' >"$out/bad-mix"
printf '\003000000000000000000000000000000000000000012 2147483648x 99999999999999999999999999999999999999x\n' >"$out/long-tokens"
# No data at all: the first byte alone.
printf '\001' >"$out/empty"
