# What every step of .ci/run shares; each step sources it first.
#
# A step runs as its own bash process from the clone's top, stops at its
# first failure, and undoes what it left (a package installed, Wine running,
# scratch folders) however it ends: `sprzataj CMD` adds a clean-up, run in
# reverse order at exit. `brudnopis` makes a scratch folder below the step's
# one, which the unprivileged step may enter.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

ci_sprzatanie=()
sprzataj() { ci_sprzatanie+=("$*"); }
ci_koniec() {
    local i
    for ((i = ${#ci_sprzatanie[@]} - 1; i >= 0; i--)); do
        eval "${ci_sprzatanie[i]}" || true
    done
    [ -z "${ci_brudnopis:-}" ] || rm -rf "$ci_brudnopis"
}
trap ci_koniec EXIT
# Made here, not on first use: brudnopis runs in $(...), a subshell, whose
# variables the step never sees.
ci_brudnopis=$(mktemp -d /tmp/binpal-ci.XXXXXX)
chmod 755 "$ci_brudnopis"
brudnopis() { mktemp -d "$ci_brudnopis/$1.XXXXXX"; }

have() { command -v "$1" >/dev/null 2>&1; }
# How many jobs the steps that run their own (tidy, cppcheck) start: the
# same setting that CMake's builds take, else one a processor.
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}
version=$(sed -n 's/^project(binpal VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

# What ran, failed and skipped (with the reason), from GoogleTest's XML or
# CTest's JUnit file: see .ci/wyniki.py.
wyniki() { python3 .ci/wyniki.py "$@"; }

fail() {
    echo "ci: $*"
    exit 1
}
