#!/bin/sh
# The manual pages lint clean: mandoc reports no style message, warning or
# error, for the English page and each translation built.
#   podrecznik.sh PAGE...
set -eu
command -v mandoc >/dev/null 2>&1 || { echo "skipped: no mandoc here"; exit 77; }
for strona in "$@"; do
    # Lint reads the cross-references against this machine's mandoc.db,
    # whose state is this machine's, not the page's.
    wyjscie=$(mandoc -Tlint "$strona" 2>&1 | grep -v 'outdated mandoc.db' || true)
    if [ -n "$wyjscie" ]; then
        echo "$wyjscie"
        exit 1
    fi
    echo "$strona: clean"
done
