#!/usr/bin/env bash
# Installs what is missing, then builds and runs the whole test suite twice:
# a Release build and a Debug build under AddressSanitizer and UBSan, both
# with warnings as errors. Then one short pass of the benchmarks, a minute of
# fuzzing the pixel operations under both sanitizers, and the format and lint
# checks.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
curvanel_install "${CURVANEL_BUILD_PACKAGES[@]}" "${CURVANEL_DISPLAY_PACKAGES[@]}" "${CURVANEL_FLOOD_PACKAGES[@]}" \
    "${CURVANEL_CHECK_PACKAGES[@]}"

jobs=$(nproc)
start=$SECONDS

for type in Release Debug; do
    build="build/${type,,}"
    echo "== $type build"
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE="$type" -DCURVANEL_WERROR=ON -DCURVANEL_BENCH=ON >/dev/null
    cmake --build "$build" --parallel "$jobs"
    echo "== $type tests"
    # The end-to-end tests mostly wait on 20 ms frames, so they can share cores.
    ctest --test-dir "$build" --output-on-failure --parallel "$((jobs > 4 ? jobs : 4))"
done

# The benchmarks are measured by scripts/bench.sh; here they only have to run.
echo "== benchmarks, one short pass"
{
    build/release/bench/curvanel_bench --benchmark_min_time=0.001 &&
        build/release/bench/curvanel_linecount figure curvanel &&
        SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software build/release/bench/curvanel_frames present 5
} >build/release/bench-smoke.txt 2>&1 ||
    {
        cat build/release/bench-smoke.txt
        exit 1
    }

echo "== fuzz, ${CURVANEL_FUZZ_SECONDS:-60} s"
CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCURVANEL_FUZZ=ON -DCURVANEL_TESTS=OFF \
    -DCURVANEL_WERROR=ON >/dev/null
cmake --build build/fuzz --parallel "$jobs"
mkdir -p build/fuzz/corpus build/fuzz/artifacts
# A finding stops the run with the input saved in build/fuzz/artifacts.
build/fuzz/tests/fuzz/curvanel-line-fuzz -max_total_time="${CURVANEL_FUZZ_SECONDS:-60}" -print_final_stats=1 \
    -artifact_prefix=build/fuzz/artifacts/ build/fuzz/corpus >build/fuzz/fuzz.log 2>&1 ||
    {
        tail -n 40 build/fuzz/fuzz.log
        echo "the fuzzer found a fault (log in build/fuzz/fuzz.log)"
        exit 1
    }
grep -E "^stat::number_of_executed_units" build/fuzz/fuzz.log

echo "== format"
mapfile -t sources < <(git ls-files -- '*.cpp' '*.h')
clang-format --dry-run --Werror "${sources[@]}"

echo "== lint"
run-clang-tidy -p build/release -quiet -j "$jobs" "$PWD/(app|bench|graphics|platform|tests)/" >build/clang-tidy.log 2>&1 ||
    {
        grep -E "(warning|error):" build/clang-tidy.log | sort -u
        echo "clang-tidy found problems (full log in build/clang-tidy.log)"
        exit 1
    }

echo "== all checks passed in $((SECONDS - start)) s"
