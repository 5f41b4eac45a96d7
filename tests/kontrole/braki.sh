#!/bin/sh
# What a merged catalog lacks: prints its untranslated and its fuzzy
# messages, which msgfmt alone would let through, and those whose
# translation is the English source but for an ALLOW-LIST
# (identyczne.py), and exits 1 if there are any. The two catalog checks
# (katalogi.sh, strony.sh) share it.
#   braki.sh MERGED.po NAME AGAINST [ALLOW-LIST]
set -eu
zle=0
python3 "$(dirname "$0")/identyczne.py" "$1" ${4:+"$4"} || zle=1
for co in --untranslated --only-fuzzy; do
    braki=$(msgattrib $co --no-obsolete "$1")
    if [ -n "$braki" ]; then
        # printf, not echo: dash's echo would turn a catalog's \n into line
        # breaks.
        printf '%s\n' "$2: messages $co against $3:" "$braki"
        zle=1
    fi
done
exit $zle
