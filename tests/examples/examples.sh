#!/usr/bin/env bash
# examples.sh SOURCE BUILD CURVANEL_DIR [CMAKE OPTION...]: builds the examples
# in SOURCE (the source tree's, or the copy curvanel-dev installs) into BUILD,
# warnings as errors, and checks that they found the Curvanel package in
# CURVANEL_DIR and no other.
set -euo pipefail
source=$1 build=$2 expected=$3
shift 3
rm -rf "$build"
cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS="-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Werror" "$@"
found=$(sed -n 's/^Curvanel_DIR:PATH=//p' "$build/CMakeCache.txt")
if [ "$found" != "$expected" ]; then
    echo "found Curvanel in $found, not in $expected"
    exit 1
fi
cmake --build "$build" --parallel
