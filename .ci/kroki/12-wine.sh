#!/usr/bin/env bash
# the end-to-end tests against binpal.exe under Wine, the one in Polish included
# needs: dev=build/dev windows=build/windows/binpal.exe
. "$(dirname "$0")/../wspolne.sh"

export WINEPREFIX=$PWD/build/windows/wine WINEDEBUG=-all
sprzataj "/usr/lib/wine/wineserver -k 2>/dev/null"
/usr/lib/wine/wine64 wineboot </dev/null >/dev/null 2>&1
wyjscie=$(brudnopis wine)
for t in dane wynik sygnaly jezyk; do
    BINPAL_EXE=$PWD/build/windows/binpal.exe BINPAL_WRAPPER=/usr/lib/wine/wine64 \
        "build/dev/tests/${t}_test" --gtest_brief=1 --gtest_output="xml:$wyjscie/$t.xml" || true
done
# The Polish reasons need the pl_PL.UTF-8 locale, which the tools step makes.
wyniki "$wyjscie/wynik.xml" --ran 'E2e.*' --none-skipped E2e.WindowsReasonsReadInTheUsersLanguage
wyniki "$wyjscie/dane.xml" --ran 'E2e.*'
wyniki "$wyjscie/sygnaly.xml" --ran E2e.CtrlCAtTheTerminalEndsTheRun
wyniki "$wyjscie/jezyk.xml"
