#!/usr/bin/env bash
# cmake --workflow --preset dev: every test, warnings as errors, the end-to-end tests again under memcheck
. "$(dirname "$0")/../wspolne.sh"

# The tests under strace fail rather than skip where strace is missing.
BINPAL_REQUIRE_STRACE=1 cmake --workflow --preset dev
# What ran, from CTest's JUnit file. Here the memcheck runs, the tests under
# strace and the checks of the built files must all have run; the power cut
# too, where this machine has root and loop devices.
must=(--ran 'memcheck.*' --ran 'E2eStrace.*' --none-skipped 'E2eStrace.*'
    --none-skipped 'Hardening.*' --none-skipped 'Docs.*')
if [ "$(id -u)" -eq 0 ] && [ -e /dev/loop-control ]; then
    must+=(--none-skipped 'PowerCut.*')
fi
# As root the tests of an ordinary user run binpal as nobody, and skip none.
if [ "$(id -u)" -eq 0 ] && id nobody >/dev/null 2>&1; then
    must+=(--none-skipped 'E2eBezRoota.*' --none-skipped 'memcheck.E2eBezRoota.*')
fi
wyniki build/dev/junit.xml "${must[@]}"
