#!/usr/bin/env bash
# the benchmark: one whole run against the floor and the limit (bench/pomiar.sh)
. "$(dirname "$0")/../wspolne.sh"

bash bench/pomiar.sh
