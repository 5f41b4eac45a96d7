#!/usr/bin/env bash
# installs, from Debian's packages, any tool the machine lacks (as root with apt-get)
. "$(dirname "$0")/../wspolne.sh"

missing=()
# Compiles a small program with clang++ and the given flags: the fuzzer
# runtime and libc++ are found wherever the installed clang keeps them.
clang_can() {
    local src=$1
    shift
    have clang++ && printf '%s\n' "$src" | clang++ -x c++ - -o /dev/null "$@" >/dev/null 2>&1
}
have cmake || missing+=(cmake)
have ninja || missing+=(ninja-build)
have g++ || missing+=(g++)
have clang++ || missing+=(clang)
have clang-tidy || missing+=(clang-tidy)
have clang-format || missing+=(clang-format)
have cppcheck || missing+=(cppcheck)
have valgrind || missing+=(valgrind)
have mandoc || missing+=(mandoc)
have msgfmt && have xgettext || missing+=(gettext)
have po4a || missing+=(po4a)
have strace || missing+=(strace)
have script || missing+=(util-linux)
have mkfs.xfs || missing+=(xfsprogs)
have lintian || missing+=(lintian)
have dpkg-shlibdeps || missing+=(dpkg-dev)
have unzip || missing+=(unzip)
have man || missing+=(man-db)
have readelf || missing+=(binutils)
have python3 || missing+=(python3)
have x86_64-w64-mingw32-g++-posix || missing+=(g++-mingw-w64-x86-64-posix)
have s390x-linux-gnu-g++ || missing+=(g++-s390x-linux-gnu)
have qemu-s390x || missing+=(qemu-user)
[ -x /usr/lib/wine/wine64 ] || missing+=(wine64)
[ -x /usr/bin/time ] || missing+=(time)
[ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev libgmock-dev)
[ -f /usr/include/benchmark/benchmark.h ] || missing+=(libbenchmark-dev)
llvm=$(clang++ --version 2>/dev/null | sed -n 's/.*clang version \([0-9]*\).*/\1/p' | head -n 1)
llvm=${llvm:-14}
clang_can 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' \
    -fsanitize=fuzzer || missing+=("libclang-rt-$llvm-dev")
clang_can '#include <iostream>
int main() { std::cout << 1; }' -stdlib=libc++ ||
    missing+=("libc++-$llvm-dev" "libc++abi-$llvm-dev")
[ -x /usr/sbin/locale-gen ] || missing+=(locales)
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -ne 0 ] || ! have apt-get; then
        echo "missing: ${missing[*]}"
        fail "cannot install them here (this needs root and apt-get); install them and run again"
    fi
    echo "installing: ${missing[*]}"
    # Waiting for the package system's lock, which another program may hold.
    apt-get update -qq -o DPkg::Lock::Timeout=600
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=600 "${missing[@]}"
else
    echo "all present"
fi
# Wine gives its reasons in Polish under this locale, which a test reads.
if ! locale -a 2>/dev/null | grep -qx pl_PL.utf8; then
    localedef -i pl_PL -f UTF-8 pl_PL.UTF-8
fi
