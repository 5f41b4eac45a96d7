#!/bin/sh
# The documents and scripts that cannot include src/sciezki.h state its
# facts as it does: every path to the data or the result that they name,
# and the count of numbers read.
#   sciezki.sh SOURCE_DIR
set -eu
cd "$1"
fakt() { sed -n "s/.*$1 = \"*\([^\";]*\)\"*;.*/\1/p" src/sciezki.h; }
dane=$(fakt sciezkaDanych)
wynik=$(fakt sciezkaWyniku)
ile=$(fakt ileLiczb)
[ -n "$dane" ] && [ -n "$wynik" ] && [ -n "$ile" ] || { echo "src/sciezki.h: facts not found"; exit 1; }
# The data file below the tree's top, and its directory: "../../" is where
# binpal starts, two levels down.
ogon=${dane#../../}
katalog=${ogon%/*}
gora=${katalog%%/*}
zle=0
zly() {
    echo "$1: $2"
    zle=1
}

# Where a user or a script lays out the tree: README (POSIX and Windows
# forms, and the zip's own), the manual, the benchmark, the power-cut test, the package step.
for f in README.md packaging/README-windows.md src/binpal.1 bench/pomiar.sh tests/zasilanie_test.sh \
    .ci/kroki/*-deb.sh; do
    # Windows' backslashes read as slashes.
    tokeny=$(tr '\\' '/' <"$f" | grep -oE "[A-Za-z0-9_./\$\"-]*$gora/[A-Za-z0-9_./]*" || true)
    [ -n "$tokeny" ] || zly "$f" "names no path below $gora/"
    for t in $tokeny; do
        t=${t#\"}
        t=${t%/}
        case $t in
        */"$katalog" | "$katalog" | */"$ogon" | "$ogon") ;;
        *) zly "$f" "names $t, where src/sciezki.h has $dane" ;;
        esac
    done
    for t in $(grep -oE '\.?wyniki[A-Za-z0-9_]*\.txt' "$f" || true); do
        [ "$t" = "$wynik" ] || [ "$t" = ".$wynik" ] || zly "$f" "names $t, where src/sciezki.h has $wynik"
    done
done
# The relative path itself, as the user reads it.
for f in README.md src/binpal.1; do
    grep -qF -- "$dane" "$f" || zly "$f" "never gives the data path $dane"
done
# The sample tree that the sample target and the package step run on.
[ -f "sample/$ogon" ] || zly sample "has no $ogon"

# The count: "the first N numbers" in the documents, and the data that the
# scripts generate for a run (generuj SEED N).
for f in README.md packaging/README-windows.md src/binpal.1 cmake/PakietDeb.cmake; do
    n=$(grep -oE 'first [0-9]+ ' "$f" | head -n 1)
    [ "$n" = "first $ile " ] || zly "$f" "says '${n:-nothing of the first N}', where src/sciezki.h reads $ile"
done
for f in bench/pomiar.sh tests/zasilanie_test.sh CONTRIBUTING.md; do
    for n in $(grep -oE 'generuj [0-9]+ [0-9]+' "$f" | awk '{ print $3 }'); do
        [ "$n" = "$ile" ] || zly "$f" "generates $n numbers for a run, where src/sciezki.h reads $ile"
    done
done
grep -q "of $ile\$" src/binpal.1 || zly src/binpal.1 "DIAGNOSTICS do not say 'of $ile'"
[ $zle -eq 0 ] || exit 1
echo "the documents and scripts agree with src/sciezki.h: $dane, $wynik, $ile"
