#!/usr/bin/env bash
# cmake --install into a scratch prefix: binpal and its manual page
# needs: dev=build/dev
. "$(dirname "$0")/../wspolne.sh"

prefix=$(brudnopis prefix)
cmake --install build/dev --prefix "$prefix" >/dev/null
test -x "$prefix/bin/binpal" || fail "no bin/binpal in the install"
test -f "$prefix/share/man/man1/binpal.1" || fail "no share/man/man1/binpal.1 in the install"
(cd "$prefix" && find . -type f | sort)
