#!/bin/sh
# A catalog or template as its entries stand, without its creation date, so
# that two can be compared for what they say: po/xgettext.sh leaves an
# unchanged template alone by it, and the checks of tests/kontrole/ tell a
# stale one by it.
#   bez-daty.sh FILE
grep -v '^"POT-Creation-Date: ' "$1"
