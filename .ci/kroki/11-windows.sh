#!/usr/bin/env bash
# cmake --workflow --preset windows (MinGW-w64, the tests under Wine), and the zip users download
. "$(dirname "$0")/../wspolne.sh"

cmake --workflow --preset windows
wyniki build/windows/junit.xml --ran 'Hardening.*' --none-skipped 'Hardening.*'
# What a user downloads: the zip, with a stripped binpal.exe at its top that
# carries its version and manifest.
zip=build/windows/binpal-$version-win64.zip
members=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
[ "$members" = "LICENSE.txt README.txt binpal.exe binpal.html binpal.pl.html " ] || fail "$zip holds: $members"
zipped=$(brudnopis zip)
unzip -q "$zip" -d "$zipped"
# Each page says its language and styles its permalinks as the text they
# are; no internal link of either is dead (the build checks that too).
for page in binpal.html:en binpal.pl.html:pl; do
    grep -q "<html lang=\"${page#*:}\">" "$zipped/${page%:*}" || fail "${page%:*} does not say it is ${page#*:}"
    grep -q 'a\.permalink { color: inherit' "$zipped/${page%:*}" || fail "${page%:*} does not style its permalinks"
    for link in $(grep -o 'href="#[^"]*"' "$zipped/${page%:*}" | sed 's/^href="#//; s/"$//' | sort -u); do
        grep -qF " id=\"$link\"" "$zipped/${page%:*}" || fail "${page%:*} links to #$link, which no id names"
    done
done
# The pages' footers name binpal, not the build host's system; the text
# files end every line in CR LF, as Notepad before Windows 10 needs.
for page in binpal.html binpal.pl.html; do
    grep -qF "<td class=\"foot-os\">binpal $version</td>" "$zipped/$page" ||
        fail "$page's footer does not name binpal $version"
done
for text in README.txt LICENSE.txt; do
    ! grep -q $'[^\r]$\|^$' "$zipped/$text" || fail "$text in the zip has a line that does not end in CR LF"
done
syms=$(x86_64-w64-mingw32-nm "$zipped/binpal.exe" 2>&1 || true)
sections=$(x86_64-w64-mingw32-objdump -h "$zipped/binpal.exe")
rc=$(x86_64-w64-mingw32-windres -i "$zipped/binpal.exe" -O rc)
grep -q 'no symbols' <<<"$syms" || fail "the zipped binpal.exe is not stripped"
! grep -q '\.debug' <<<"$sections" || fail "the zipped binpal.exe has debug sections"
IFS=. read -r major minor patch <<<"$version"
for want in "FILEVERSION $major, $minor, $patch, 0" "\"ProductVersion\", \"$version\"" \
    '"FileDescription"' '"LegalCopyright"' 'level=""asInvoker""' \
    'longPathAware xmlns=""http://schemas.microsoft.com/SMI/2016/WindowsSettings"">true' \
    'activeCodePage xmlns=""http://schemas.microsoft.com/SMI/2019/WindowsSettings"">UTF-8' \
    'supportedOS Id=""{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}""'; do
    grep -qF -- "$want" <<<"$rc" || fail "binpal.exe's resources lack $want"
done
echo "$zip: binpal.exe (stripped; version $version, manifest), README.txt, LICENSE.txt, binpal.html, binpal.pl.html"
