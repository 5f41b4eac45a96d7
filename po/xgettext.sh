#!/bin/sh
# Writes the message template, po/binpal.pot, from the program's sources:
#   po/xgettext.sh SOURCE_DIR OUTPUT VERSION
# The build's `pot` target runs it into the tree; CTest's
# Docs.TheMessageCatalogsAreComplete runs it into a scratch file and compares.
# A template whose messages are unchanged is left as it was, creation date
# and all, so that an unchanged tree stays unchanged.
set -eu
cd "$1"
nowy=$(mktemp)
trap 'rm -f "$nowy"' EXIT
xgettext --from-code=UTF-8 --language=C++ --keyword=tlumacz --keyword=tlumaczN:1,2 --keyword=tlumaczenie \
    --package-name=binpal --package-version="$3" --msgid-bugs-address= \
    --copyright-holder="the binpal authors" --add-comments=TRANSLATORS: \
    --add-location=file --sort-by-file -o "$nowy" src/*.cpp src/*.h 2>/dev/null
if [ -f "$2" ] && [ "$(sh po/bez-daty.sh "$2")" = "$(sh po/bez-daty.sh "$nowy")" ]; then
    exit 0
fi
cat "$nowy" >"$2"
