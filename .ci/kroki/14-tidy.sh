#!/usr/bin/env bash
# clang-tidy over src, tools, tests, bench and fuzz (.clang-tidy, warnings as errors)
# needs: dev=build/dev
. "$(dirname "$0")/../wspolne.sh"

cmake --preset bench >/dev/null
cmake --preset fuzz >/dev/null
# Only the findings: clang-tidy's count of the warnings that it generated in
# headers and then hid, "N warnings generated.", is no finding.
bare() { { grep -v '^[0-9]* warnings\? generated\.$' || true; } >&2; }
tidy() {
    local db=$1
    shift
    printf '%s\n' "$@" | xargs -P "$jobs" -n 1 clang-tidy -p "$db" --quiet 2> >(bare)
}
tidy build/dev tests/*.cpp
tidy build/bench $(ls src/*.cpp | grep -v _windows) tools/*.cpp bench/*.cpp
tidy build/fuzz fuzz/*.cpp
# The Windows sources, as MinGW-w64 compiles them, where the windows step
# has configured them: clang is told the target and where that compiler
# keeps its headers.
if [ ! -f build/windows/compile_commands.json ]; then
    echo "clang-tidy: clean; the Windows files need the windows build (bash .ci/run windows tidy)"
    exit 0
fi
mingw_inc=$(echo | x86_64-w64-mingw32-g++-posix -x c++ -E -Wp,-v - 2>&1 |
    sed -n 's/^ \(\/.*\)/\1/p' | grep -E 'c\+\+|mingw32/include$')
printf '%s\n' src/*_windows.cpp tests/zapis_test.cpp tests/zlicz_test.cpp tests/palindrom_test.cpp \
    tests/komunikaty_test.cpp tests/system_test.cpp |
    xargs -P "$jobs" -n 1 clang-tidy -p build/windows --quiet --extra-arg=--target=x86_64-w64-mingw32 \
        $(printf -- '--extra-arg=-isystem%s ' $mingw_inc) 2> >(bare)
echo "clang-tidy: clean"
