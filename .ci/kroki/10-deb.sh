#!/usr/bin/env bash
# the Debian package: cmake --workflow --preset deb, lintian, and as root install, run, purge
# needs: release=build/release/bin/binpal
. "$(dirname "$0")/../wspolne.sh"

cmake --workflow --preset deb
wyniki build/deb/junit.xml --ran 'E2e.*'
deb=$(ls build/deb/binpal_*_"$(dpkg --print-architecture)".deb)
lintian --fail-on error,warning "$deb"
echo "lintian: no error, no warning"
if [ "$(id -u)" -ne 0 ]; then
    echo "not root: the package is not installed here"
    exit 0
fi
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }')
# Through apt, which waits for the package system's lock (another program
# installing, an unattended upgrade) instead of failing at once as dpkg does.
czekaj=(-o DPkg::Lock::Timeout=600)
sprzataj "apt-get purge -y -qq ${czekaj[*]} binpal >/dev/null 2>&1"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${czekaj[@]}" "$(realpath "$deb")"
pkgrun=$(brudnopis package)
mkdir -p "$pkgrun/rqo2021/Dane_PR2s/PR2s" "$pkgrun/a/b"
cp sample/rqo2021/Dane_PR2s/PR2s/dane.txt "$pkgrun/rqo2021/Dane_PR2s/PR2s/"
# The release build's count on the same data is what the package must give.
release=$PWD/build/release/bin/binpal
(cd "$pkgrun/a/b" && "$release")
want=$(cat "$pkgrun/a/b/wyniki4_2.txt")
rm "$pkgrun/a/b/wyniki4_2.txt"
(cd "$pkgrun/a/b" && /usr/bin/binpal)
[ "$(cat "$pkgrun/a/b/wyniki4_2.txt")" = "$want" ] ||
    fail "the installed binpal did not count $want, as the release build does"
echo "installed binpal counted $want"
man -w binpal
# The Polish page, as man-db finds and shows it for a Polish user.
[ "$(man -w -L pl binpal)" = /usr/share/man/pl/man1/binpal.1.gz ] ||
    fail "man -L pl finds $(man -w -L pl binpal), not the Polish page"
MANPAGER=cat MANWIDTH=80 man -L pl binpal 2>/dev/null | grep -q DIAGNOSTYKA ||
    fail "man -L pl binpal does not show the Polish page"
echo "man -L pl binpal: the Polish page"
# Both pages' footers name binpal and its version, not the build host.
for page in /usr/share/man/man1/binpal.1.gz /usr/share/man/pl/man1/binpal.1.gz; do
    zcat "$page" | grep -qx ".Os binpal $version" || fail "$page does not say .Os binpal $version"
done
MANPAGER=cat MANWIDTH=80 man binpal 2>/dev/null | tail -n 1 | grep -q "binpal $version" ||
    fail "man binpal's footer does not name binpal $version"
# Its NAME line, as whatis and apropos read it for a Polish user.
opis=$(LC_ALL=pl_PL.UTF-8 whatis -L pl binpal)
grep -qF "zlicza liczby" <<<"$opis" || fail "whatis -L pl binpal gives: $opis"
echo "whatis -L pl binpal: $opis"
(cd "$pkgrun/a/b" && rm -f ../../rqo2021/Dane_PR2s/PR2s/dane.txt &&
    ! env -u LC_ALL -u LANGUAGE LANG=pl_PL.UTF-8 /usr/bin/binpal 2>"$pkgrun/err")
grep -qF "nie można otworzyć" "$pkgrun/err" || fail "the installed binpal does not speak Polish: $(cat "$pkgrun/err")"
echo "LANG=pl_PL.UTF-8: $(cat "$pkgrun/err")"
# A copy taken out of the install tree finds its catalog where the package
# put it, the configured prefix's.
mkdir "$pkgrun/kopia"
cp /usr/bin/binpal "$pkgrun/kopia/"
(cd "$pkgrun/a/b" && ! env -u LC_ALL -u LANGUAGE LANG=pl_PL.UTF-8 "$pkgrun/kopia/binpal" 2>"$pkgrun/err")
grep -qF "nie można otworzyć" "$pkgrun/err" || fail "a copy of the installed binpal does not speak Polish: $(cat "$pkgrun/err")"
echo "a copy, LANG=pl_PL.UTF-8: $(cat "$pkgrun/err")"
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq "${czekaj[@]}" binpal
for f in $files; do
    [ ! -e "$f" ] || fail "$f is left after the purge"
done
echo "purged: none of its files is left"
