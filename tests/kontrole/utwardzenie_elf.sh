#!/bin/sh
# The ELF binary's hardening, read back from the file: position-independent,
# RELRO, bound now, no executable stack, a stack canary in main; and the
# flags that leave no mark in it (fortify, stack-clash, the protector) in the
# build's compile commands.
#   utwardzenie_elf.sh BINARY compile_commands.json CONFIG READELF OBJDUMP
# (the binutils of the binary's target, which a cross build names)
set -eu
bin=$1 commands=$2 config=$3 readelf=${4:-} objdump=${5:-}
for tool in "$readelf" "$objdump"; do
    [ -n "$tool" ] && command -v "$tool" >/dev/null 2>&1 ||
        { echo "skipped: no readelf or objdump for this target here"; exit 77; }
done
# Each tool's output is kept whole first: grep -q stops reading early, and
# the tool's broken pipe would fail the pipeline.
elf_h=$("$readelf" -hW "$bin")
elf_d=$("$readelf" -dW "$bin")
elf_l=$("$readelf" -lW "$bin")
main_code=$("$objdump" -d --no-show-raw-insn "$bin" | awk '/<main>:/,/^$/')
fail() { echo "$bin: $*"; exit 1; }
echo "$elf_h" | grep -q 'Type: *DYN' || fail "not position-independent"
echo "$elf_d" | grep -q 'FLAGS_1.*PIE' || fail "no PIE flag"
echo "$elf_l" | grep -q GNU_RELRO || fail "no RELRO segment"
echo "$elf_d" | grep -qE 'BIND_NOW|FLAGS_1.* NOW' || fail "not bound now"
echo "$elf_l" | grep GNU_STACK | grep -qv RWE || fail "an executable stack"
echo "$main_code" | grep -q '__stack_chk_fail' || fail "no stack canary in main"
flags="-fstack-clash-protection -fstack-protector-strong"
# Fortified calls need the optimiser: a Debug build has none.
[ "$config" = Debug ] || flags="-D_FORTIFY_SOURCE=2 $flags"
for flag in $flags; do
    grep -q -e "$flag" "$commands" || fail "$flag is not in the compile commands"
done
echo "$bin: PIE, RELRO, BIND_NOW, no executable stack, a canary in main; $flags"
