#!/bin/sh
# The manual page lints clean: mandoc reports no style message, warning or
# error.
#   podrecznik.sh binpal.1
set -eu
command -v mandoc >/dev/null 2>&1 || { echo "skipped: no mandoc here"; exit 77; }
mandoc -Tlint "$1"
echo "$1: clean"
