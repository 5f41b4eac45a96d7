#!/usr/bin/env bash
# a clone under a path with a blank, a quote and a Polish letter: the dev workflow and the windows build there
. "$(dirname "$0")/../wspolne.sh"

# Tools that put a path into a shell command of their own unquoted (po4a,
# windres) would break on such a path; so would a test that did.
gdzie=$(brudnopis sciezka)
drzewo="$gdzie/zażółć it's a dir/binpal"
mkdir -p "${drzewo%/*}"
git clone -q . "$drzewo"
cd "$drzewo"
echo "in $drzewo"
BINPAL_REQUIRE_STRACE=1 cmake --workflow --preset dev
wyniki build/dev/junit.xml --ran 'E2e.*' --ran 'E2eStrace.*' --none-skipped 'Docs.*'
cmake --workflow --preset windows
wyniki build/windows/junit.xml --ran 'Hardening.*' --none-skipped 'Docs.*'
test -f "build/windows/binpal-$version-win64.zip" || fail "no zip in $drzewo/build/windows"
