#!/usr/bin/env bash
# the dev build's test programs run directly from a shell that ignores HUP, INT and QUIT, and with them blocked
# needs: dev=build/dev
. "$(dirname "$0")/../wspolne.sh"

# As nohup or a background job starts them, and as a parent that blocks
# those signals would: the harness must not hand either on to binpal.
programs=()
for t in build/dev/tests/*_test; do
    [ "${t##*/}" = korpus_test ] || programs+=("$t")
done
wyjscie=$(brudnopis odziedziczone)
for how in ignored blocked; do
    for t in "${programs[@]}"; do
        name=${t##*/}
        xml=$wyjscie/$how-$name.xml
        if [ $how = ignored ]; then
            (trap '' HUP INT QUIT && exec "$t" --gtest_brief=1 --gtest_output="xml:$xml") </dev/null || true
        else
            build/dev/tests/zablokuj "$t" --gtest_brief=1 --gtest_output="xml:$xml" </dev/null || true
        fi
        [ -f "$xml" ] || fail "$name, with HUP, INT and QUIT $how, wrote no results"
        echo "HUP, INT and QUIT $how, $name:"
        wyniki "$xml" || fail "$name failed with HUP, INT and QUIT $how"
    done
done
