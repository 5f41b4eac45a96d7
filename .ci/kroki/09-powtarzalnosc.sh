#!/usr/bin/env bash
# reproducible: the release, a RelWithDebInfo build, the .deb, binpal.exe and the zip, from two clones
. "$(dirname "$0")/../wspolne.sh"

# Built one after the other, so at different times, at different paths; the
# packages' member times come from the last commit, never from here.
arch=$(dpkg --print-architecture)
repro=$(brudnopis repro)
for tree in "$repro/one/binpal" "$repro/another-path"; do
    git clone -q . "$tree"
    (
        cd "$tree"
        cmake --preset release >/dev/null
        cmake --build --preset release >/dev/null
        cmake -S . -B build/rwdi -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBINPAL_TESTS=OFF >/dev/null
        cmake --build build/rwdi >/dev/null
        cmake --preset deb -DBINPAL_TESTS=OFF >/dev/null
        cmake --build --preset deb >/dev/null
        cpack --preset deb >/dev/null
        cmake --preset windows -DBINPAL_TESTS=OFF >/dev/null
        cmake --build --preset windows >/dev/null
        cpack --preset windows >/dev/null
    )
done
for f in build/release/bin/binpal build/rwdi/bin/binpal "build/deb/binpal_${version}_$arch.deb" \
    build/windows/binpal.exe "build/windows/binpal-$version-win64.zip"; do
    cmp "$repro/one/binpal/$f" "$repro/another-path/$f"
    echo "identical: $f"
done
