#!/usr/bin/env bash
# checkers.sh SOURCE BUILD PREFIX: builds the checkers of SOURCE against the
# install PREFIX, warnings as errors, and runs each.
set -euo pipefail
source=$1 build=$2 prefix=$3
rm -rf "$build"
cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_CXX_FLAGS="-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Werror" >/dev/null
cmake --build "$build" >/dev/null
for checker in checker triangle-checker; do
    echo "$checker:"
    "$build/$checker" "$build/pictures-$checker"
done
