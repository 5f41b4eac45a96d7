#!/usr/bin/env bash
# cmake --workflow --preset release: the program users get, and the checks of its hardening
. "$(dirname "$0")/../wspolne.sh"

cmake --workflow --preset release
wyniki build/release/junit.xml --ran 'Hardening.*' --none-skipped '*'
