#!/bin/sh
# binpal.exe needs no DLL beyond Windows' own, and has address-space
# randomisation (high-entropy) and a non-executable heap and stack.
#   utwardzenie_pe.sh binpal.exe OBJDUMP
set -eu
exe=$1 objdump=$2
[ -n "$objdump" ] && command -v "$objdump" >/dev/null 2>&1 ||
    { echo "skipped: no objdump for Windows programs here"; exit 77; }
pe=$("$objdump" -p "$exe")
dlls=$(echo "$pe" | awk '/DLL Name/ { print $3 }')
echo "$exe needs:" $dlls
if echo "$dlls" | grep -qi '^lib'; then
    echo "$exe needs a DLL beyond Windows' own"
    exit 1
fi
for flag in DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT; do
    echo "$pe" | grep -qw "$flag" || { echo "$exe lacks $flag"; exit 1; }
done
echo "$exe: DYNAMIC_BASE, HIGH_ENTROPY_VA, NX_COMPAT"
