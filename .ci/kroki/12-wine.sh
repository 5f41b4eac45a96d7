#!/usr/bin/env bash
# the end-to-end tests against binpal.exe under Wine, the one in Polish included
# needs: dev=build/dev windows=build/windows/binpal.exe
. "$(dirname "$0")/../wspolne.sh"

# The exe as the sources are now, never one that a change has left behind.
nowsze=$(find src cmake packaging po CMakeLists.txt -newer build/windows/binpal.exe -type f | head -n 1)
[ -z "$nowsze" ] ||
    fail "build/windows/binpal.exe is older than $nowsze; build it anew: bash .ci/run windows wine"
export WINEPREFIX=$PWD/build/windows/wine WINEDEBUG=-all
sprzataj "/usr/lib/wine/wineserver -k 2>/dev/null"
# One wineserver for the whole step, started first (it refuses to start
# beside a running one), as on a desktop: the runs started at once then meet
# each other as they would on Windows, not a server that each start may have
# to bring up anew.
/usr/lib/wine/wineserver -k 2>/dev/null || true
/usr/lib/wine/wineserver -p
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
