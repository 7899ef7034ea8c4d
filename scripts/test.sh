#!/usr/bin/env bash
# Installs what is missing, then builds and runs the whole test suite twice:
# a Release build and a Debug build under AddressSanitizer and UBSan, both
# with warnings as errors. Finishes with the format and lint checks.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
curvanel_install "${CURVANEL_BUILD_PACKAGES[@]}" "${CURVANEL_DISPLAY_PACKAGES[@]}" clang-format clang-tidy

jobs=$(nproc)
start=$SECONDS

for type in Release Debug; do
    build="build/${type,,}"
    echo "== $type build"
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE="$type" -DCURVANEL_WERROR=ON >/dev/null
    cmake --build "$build" --parallel "$jobs"
    echo "== $type tests"
    # The end-to-end tests mostly wait on 20 ms frames, so they can share cores.
    ctest --test-dir "$build" --output-on-failure --parallel "$((jobs > 4 ? jobs : 4))"
done

echo "== format"
mapfile -t sources < <(git ls-files -- '*.cpp' '*.h')
clang-format --dry-run --Werror "${sources[@]}"

echo "== lint"
run-clang-tidy -p build/release -quiet -j "$jobs" "$PWD/(app|graphics|platform|tests)/" >build/clang-tidy.log 2>&1 ||
    {
        grep -E "(warning|error):" build/clang-tidy.log | sort -u
        echo "clang-tidy found problems (full log in build/clang-tidy.log)"
        exit 1
    }

echo "== all checks passed in $((SECONDS - start)) s"
