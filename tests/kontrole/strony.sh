#!/bin/sh
# The manual's translations are current: po4a, run against src/binpal.1 as
# it is now, finds po/man/binpal.pot unchanged (its creation date aside) and
# no message of po/man/LANG.po untranslated or fuzzy.
#   strony.sh SOURCE_DIR
set -eu
kontrole=$(cd "$(dirname "$0")" && pwd)
cd "$1"
for tool in po4a msgattrib python3; do
    command -v $tool >/dev/null 2>&1 || { echo "skipped: no $tool here"; exit 77; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# po4a updates what it reads in place: a copy of it, then.
mkdir -p "$tmp/src"
cp -R po "$tmp/"
cp src/binpal.1 "$tmp/src/"
(cd "$tmp" && po4a --no-translations po/po4a.cfg >/dev/null)
sh po/bez-daty.sh po/man/binpal.pot >"$tmp/stary"
sh po/bez-daty.sh "$tmp/po/man/binpal.pot" >"$tmp/nowy"
zle=0
if ! diff -u "$tmp/stary" "$tmp/nowy"; then
    echo "po/man/binpal.pot is stale against src/binpal.1"
    zle=1
fi
for po in "$tmp"/po/man/*.po; do
    [ -e "$po" ] || continue
    sh "$kontrole/braki.sh" "$po" "po/man/${po##*/}" src/binpal.1 po/man/niezmienne || zle=1
done
[ $zle -eq 0 ] || { echo "run cmake --build BUILD --target po-update, then translate"; exit 1; }
echo "po/man/ is current with src/binpal.1"
