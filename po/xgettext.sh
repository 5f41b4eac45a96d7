#!/bin/sh
# Writes the message template, po/binpal.pot, from the program's sources:
#   po/xgettext.sh SOURCE_DIR OUTPUT VERSION
# The build's `pot` target runs it into the tree; CTest's
# Docs.TheMessageCatalogsAreComplete runs it into a scratch file and compares.
set -eu
cd "$1"
xgettext --from-code=UTF-8 --language=C++ --keyword=tlumacz --keyword=tlumaczN:1,2 \
    --package-name=binpal --package-version="$3" --msgid-bugs-address= \
    --copyright-holder="the binpal authors" --add-comments=TRANSLATORS: \
    --add-location=file --sort-by-file -o "$2" src/*.cpp src/*.h 2>/dev/null
