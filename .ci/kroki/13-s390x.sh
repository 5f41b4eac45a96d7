#!/usr/bin/env bash
# the big-endian build: cmake --workflow --preset s390x, cross-built, the tests under qemu-user
. "$(dirname "$0")/../wspolne.sh"

cmake --workflow --preset s390x
wyniki build/s390x/junit.xml --ran 'E2e.*' --ran 'zlicz_test'
