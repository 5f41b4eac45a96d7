#!/usr/bin/env bash
# clang-format --dry-run --Werror over every C++ file (style: .clang-format)
. "$(dirname "$0")/../wspolne.sh"

git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror ||
    fail "not formatted; to format them: git ls-files '*.cpp' '*.h' | xargs clang-format -i"
echo "all formatted"
