#!/usr/bin/env bash
# cmake --install, from the dev build and from a fresh clone after the sample workflow: binpal, its catalog and pages; the installed binpal speaks Polish
# needs: dev=build/dev
. "$(dirname "$0")/../wspolne.sh"

installed() {
    local prefix=$1 f
    (cd "$prefix" && find . -type f | sort)
    for f in bin/binpal share/man/man1/binpal.1 share/locale/pl/LC_MESSAGES/binpal.mo \
        share/man/pl/man1/binpal.1; do
        test -f "$prefix/$f" || fail "no $f in the install"
    done
    for f in share/man/man1/binpal.1 share/man/pl/man1/binpal.1; do
        grep -qx ".Os binpal $version" "$prefix/$f" || fail "$f does not say .Os binpal $version"
    done
}
# What Quick start's first command builds is all that an install needs.
clone=$(brudnopis clone)/binpal
git clone -q . "$clone"
(cd "$clone" && cmake --workflow --preset sample >/dev/null)
quick=$(brudnopis quick)
(cd "$clone" && cmake --install build/release --prefix "$quick" >/dev/null)
installed "$quick"
prefix=$(brudnopis prefix)
cmake --install build/dev --prefix "$prefix" >/dev/null
installed "$prefix"
# Under a prefix other than the configured one, binpal finds its catalog
# beside itself; under LANG=C nothing changed.
tree=$(brudnopis tree)
mkdir -p "$tree/a/b"
for lang in pl_PL.UTF-8 C; do
    out=$(cd "$tree/a/b" && env -u LC_ALL -u LANGUAGE LANG=$lang "$prefix/bin/binpal" 2>&1) && fail "binpal found data where there is none"
    echo "LANG=$lang: $out"
    case $lang in
    C) want="cannot open: No such file or directory" ;;
    *) want="nie można otworzyć: " ;;
    esac
    grep -qF -- "$want" <<<"$out" || fail "the installed binpal under LANG=$lang did not say '$want'"
done
