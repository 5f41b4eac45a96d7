#!/usr/bin/env bash
# the end-to-end tests against binpal built with clang and libc++
# needs: dev=build/dev
. "$(dirname "$0")/../wspolne.sh"

cmake --preset libcxx >/dev/null
cmake --build --preset libcxx
# All but three. libc++'s file stream reads through stdio's fread, which
# waits until its whole request is filled, so on a pipe that its writer holds
# open it waits for more than it needs, and a failed read shows as too few
# numbers (the manual's CAVEATS).
poza=E2e.StopsReadingOnceTheLastNumberIsIn:E2e.AnswersAtOnceFromAPipeHeldOpen:E2eStrace.NamesAFailedReadOfTheData
wyjscie=$(brudnopis libcxx)
for t in dane wynik sygnaly jezyk; do
    BINPAL_EXE=$PWD/build/libcxx/bin/binpal "build/dev/tests/${t}_test" --gtest_brief=1 \
        --gtest_filter="E2e.*:E2eStrace.*:E2eBezRoota.*:-$poza" \
        --gtest_output="xml:$wyjscie/$t.xml" || true
    wyniki "$wyjscie/$t.xml" --ran '*'
done
