#!/bin/sh
# The message catalogs: po/binpal.pot is what xgettext makes of the sources
# now (its creation date aside), and each po/LANG.po of po/LINGUAS passes
# msgfmt --check and translates every message of that template, none fuzzy
# (msgfmt alone would pass both).
#   katalogi.sh SOURCE_DIR VERSION
set -eu
kontrole=$(cd "$(dirname "$0")" && pwd)
cd "$1"
for tool in xgettext msgfmt msgmerge msgattrib python3; do
    command -v $tool >/dev/null 2>&1 || { echo "skipped: no $tool here"; exit 77; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
sh po/xgettext.sh . "$tmp/binpal.pot" "$2"
sh po/bez-daty.sh po/binpal.pot >"$tmp/stary"
sh po/bez-daty.sh "$tmp/binpal.pot" >"$tmp/nowy"
if ! diff -u "$tmp/stary" "$tmp/nowy"; then
    echo "po/binpal.pot is stale: run cmake --build BUILD --target po-update"
    exit 1
fi
zle=0
for jezyk in $(grep -E '^[a-zA-Z_@]+$' po/LINGUAS); do
    po=po/$jezyk.po
    msgfmt --check -o /dev/null "$po" || zle=1
    msgmerge --quiet -o "$tmp/$jezyk.po" "$po" po/binpal.pot
    sh "$kontrole/braki.sh" "$tmp/$jezyk.po" "$po" po/binpal.pot || zle=1
done
[ $zle -eq 0 ] || exit 1
echo "po/binpal.pot is current; every catalog of po/LINGUAS is complete"
