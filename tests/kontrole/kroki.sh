#!/bin/sh
# CONTRIBUTING's list of CI steps is what .ci/run --list prints: the block
# after the line "<!-- .ci/run --list -->".
#   kroki.sh SOURCE_DIR
set -eu
cd "$1"
command -v bash >/dev/null 2>&1 || { echo "skipped: no bash here"; exit 77; }
spis=$(awk '/^<!-- \.ci\/run --list -->$/ { w = 1; next }
            w && /^```text$/ { c = 1; next }
            c && /^```$/ { exit }
            c { print }' CONTRIBUTING.md)
kroki=$(bash .ci/run --list)
if [ "$spis" != "$kroki" ]; then
    echo "CONTRIBUTING.md lists the CI steps otherwise than .ci/run --list; it prints:"
    echo "$kroki"
    exit 1
fi
echo "CONTRIBUTING.md lists the $(echo "$kroki" | wc -l) steps of .ci/run"
