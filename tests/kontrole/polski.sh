#!/bin/sh
# The Polish page reads as Polish typography wants it, as mandoc and as man
# (groff) render it at every width from 50 to 90 columns: Polish quotation marks and no English
# ones, "prawie palindrom" as two words, and no one-letter word (a, i, o,
# u, w, z) left at the end of a line.
#   polski.sh PAGE
set -eu
command -v mandoc >/dev/null 2>&1 || { echo "skipped: no mandoc here"; exit 77; }
strona=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
zle=0
renderery=mandoc
command -v man >/dev/null 2>&1 && renderery="mandoc man"
# Laid out on lines too long to break, for the words' own hyphens.
LC_ALL=C.UTF-8 mandoc -Tutf8 -Owidth=1000 "$strona" | col -b >"$tmp/mandoc.szeroka"
if [ "$renderery" != mandoc ]; then
    LC_ALL=C.UTF-8 MANWIDTH=1000 MAN_KEEP_FORMATTING= man -l "$strona" 2>/dev/null |
        col -b >"$tmp/man.szeroka"
fi
for szerokosc in 50 55 60 65 70 75 80 85 90; do
    LC_ALL=C.UTF-8 mandoc -Tutf8 -Owidth=$szerokosc "$strona" | col -b >"$tmp/mandoc"
    if [ "$renderery" != mandoc ]; then
        LC_ALL=C.UTF-8 MANWIDTH=$szerokosc MAN_KEEP_FORMATTING= man -l "$strona" 2>/dev/null |
            col -b >"$tmp/man"
    fi
    for r in $renderery; do
        f=$tmp/$r
        w="$r at $szerokosc columns"
        [ -s "$f" ] || { echo "$w rendered nothing"; zle=1; continue; }
        grep -q '„' "$f" || { echo "$w: no Polish quotation mark"; zle=1; }
        if grep -n '[‘’“]' "$f"; then echo "$w: English quotation marks"; zle=1; fi
        if grep -ni 'prawie-palindrom' "$f"; then echo "$w: prawie-palindrom, where Polish writes two words"; zle=1; fi
        if grep -nE '(^|[[:space:](])[aiouwzAIOUWZ][[:space:]]*$' "$f"; then
            echo "$w: a one-letter word at the end of a line"
            zle=1
        fi
        # A word broken over two lines by hyphenation: a letter and a hyphen
        # (groff's is U+2010) end the line, and the word's two parts joined by that hyphen are
        # not in the page laid out on lines too long to break (where a
        # hyphen of the word's own, as in set-user-ID, may end a line).
        if awk -v szeroka="$tmp/$r.szeroka" '
            BEGIN { while ((getline l < szeroka) > 0) tekst = tekst " " l }
            poprz != "" {
                n = $0
                sub(/^[[:space:]]+/, "", n)
                sub(/[[:space:]].*/, "", n)
                if (index(tekst, poprz n) == 0) { print FNR ": " poprz n; zle = 1 }
            }
            { poprz = "" }
            /[[:alpha:]](-|‐)$/ { poprz = $NF }
            END { exit !zle }' "$f"; then
            echo "$w: a word hyphenated at the end of a line"
            zle=1
        fi
    done
done
[ $zle -eq 0 ] || exit 1
echo "$strona reads as Polish in: $renderery, at 50 to 90 columns"
