#!/usr/bin/env bash
# as root, the tests that root would pass for the wrong reason (E2eBezRoota, the read-only result), run as nobody
# needs: dev=build/dev
. "$(dirname "$0")/../wspolne.sh"

# Root reads any file, writes into any directory and opens a file whatever
# its bits, so the fixture E2eBezRoota skips as root. It runs here as nobody,
# from copies in a directory of their own, as the clone may lie below one
# that nobody may enter.
if [ "$(id -u)" -ne 0 ]; then
    echo "not root: the dev step ran them"
    exit 0
fi
have runuser && id nobody >/dev/null 2>&1 ||
    fail "no user 'nobody' or no runuser here, so these tests cannot run unprivileged"
unpriv=$(brudnopis nobody)
chmod 755 "$unpriv"
# With its catalogs beside it, laid out as in the build tree, so that it
# speaks Polish where a case asks.
mkdir "$unpriv/bin"
cp build/dev/bin/binpal "$unpriv/bin/"
cp -R build/dev/share "$unpriv/"
mkdir "$unpriv/tmp"
chown nobody "$unpriv/tmp"
# The read-only result in process too: refused as nobody, replaced as root.
for t in dane:E2eBezRoota.* wynik:E2eBezRoota.* zapis:Zapis.AReadOnlyResult; do
    filtr=${t#*:}
    t=${t%%:*}
    cp "build/dev/tests/${t}_test" "$unpriv/"
    (cd "$unpriv" && runuser -u nobody -- env TMPDIR="$unpriv/tmp" BINPAL_EXE="$unpriv/bin/binpal" \
        "./${t}_test" --gtest_brief=1 --gtest_filter="$filtr" \
        --gtest_output="xml:$unpriv/tmp/$t.xml") || true
    wyniki "$unpriv/tmp/$t.xml" --ran "$filtr" --none-skipped '*'
done
