#!/usr/bin/env bash
# clang-format --dry-run --Werror over every C++ file (style: .clang-format)
. "$(dirname "$0")/../wspolne.sh"

git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
echo "all formatted"
