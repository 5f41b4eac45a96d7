#!/usr/bin/env bash
# cppcheck over src, tools, fuzz and bench
. "$(dirname "$0")/../wspolne.sh"

# The benchmark macros need their callbacks to take the state by non-const reference.
cppcheck --enable=warning,style,performance,portability --std=c++20 --inline-suppr \
    --error-exitcode=1 --quiet -j "$jobs" -I src -I tests \
    --suppress=constParameterCallback:bench/mikro.cpp src tools fuzz bench
echo "cppcheck: clean"
