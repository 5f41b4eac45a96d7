#!/usr/bin/env bash
# cmake --workflow --preset asan: every test under AddressSanitizer and UndefinedBehaviorSanitizer
. "$(dirname "$0")/../wspolne.sh"

cmake --workflow --preset asan
wyniki build/asan/junit.xml --ran 'E2e.*'
