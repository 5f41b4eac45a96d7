#!/bin/sh
# The Polish page reads as Polish typography wants it, as mandoc and as man
# (groff) render it at 80 columns: Polish quotation marks and no English
# ones, "prawie palindrom" as two words, and no one-letter word (a, i, o,
# u, w, z) left at the end of a line.
#   polski.sh PAGE
set -eu
command -v mandoc >/dev/null 2>&1 || { echo "skipped: no mandoc here"; exit 77; }
strona=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
LC_ALL=C.UTF-8 mandoc -Tutf8 -Owidth=80 "$strona" | col -b >"$tmp/mandoc"
renderery=mandoc
if command -v man >/dev/null 2>&1; then
    LC_ALL=C.UTF-8 MANWIDTH=80 MAN_KEEP_FORMATTING= man -l "$strona" 2>/dev/null | col -b >"$tmp/man"
    renderery="mandoc man"
fi
zle=0
for r in $renderery; do
    f=$tmp/$r
    [ -s "$f" ] || { echo "$r rendered nothing"; zle=1; continue; }
    grep -q '„' "$f" || { echo "$r: no Polish quotation mark"; zle=1; }
    if grep -n '[‘’“]' "$f"; then echo "$r: English quotation marks"; zle=1; fi
    if grep -ni 'prawie-palindrom' "$f"; then echo "$r: prawie-palindrom, where Polish writes two words"; zle=1; fi
    if grep -nE '(^|[[:space:](])[aiouwzAIOUWZ][[:space:]]*$' "$f"; then
        echo "$r: a one-letter word at the end of a line"
        zle=1
    fi
done
[ $zle -eq 0 ] || exit 1
echo "$strona reads as Polish in: $renderery"
