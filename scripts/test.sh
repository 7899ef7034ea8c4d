#!/usr/bin/env bash
# Installs what is missing, then builds and runs the test suite. With no
# argument it runs every part, as CI does; name parts to run only those:
#   linux     Release and Debug (AddressSanitizer and UBSan) builds with
#             warnings as errors, each with its whole ctest suite (X11 under
#             Xvfb, Wayland under a headless sway, in-process tests); one short
#             pass of the benchmarks; fuzzing the pixel operations
#   packages  the Debian packages: built from a Release build of their own,
#             linted, installed, run from PATH, the example built on them,
#             then purged; the example also against a plain install prefix
#   windows   the Windows build: cross-built with mingw-w64 (SDL built once
#             into the cache), the zip, and its tests under Wine
#   web       the browser page: SDL built for WebAssembly once into the
#             cache, the page, its tests in headless Chromium
#   checks    the clang-format and clang-tidy checks (after linux, which
#             makes the compile database they read)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

all_parts=(linux packages windows web checks)
parts=("$@")
if [ ${#parts[@]} -eq 0 ]; then
    parts=("${all_parts[@]}")
fi
for part in "${parts[@]}"; do
    case " ${all_parts[*]} " in
    *" $part "*) ;;
    *)
        echo "unknown part '$part'; the parts are: ${all_parts[*]}" >&2
        exit 2
        ;;
    esac
done
wants() {
    case " ${parts[*]} " in *" $1 "*) return 0 ;; esac
    return 1
}

jobs=$(nproc)
start=$SECONDS

linux_part() {
    curvanel_install "${CURVANEL_BUILD_PACKAGES[@]}" "${CURVANEL_DISPLAY_PACKAGES[@]}" "${CURVANEL_CHECK_PACKAGES[@]}" \
        "${CURVANEL_WAYLAND_PACKAGES[@]}"
    local type build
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
            return 1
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
            return 1
        }
    grep -E "^stat::number_of_executed_units" build/fuzz/fuzz.log
}

packages_part() {
    ./scripts/packages.sh test
}

windows_part() {
    ./scripts/windows.sh test
}

web_part() {
    ./scripts/web.sh test
}

checks_part() {
    curvanel_install "${CURVANEL_BUILD_PACKAGES[@]}" "${CURVANEL_CHECK_PACKAGES[@]}"
    echo "== format"
    local sources
    mapfile -t sources < <(git ls-files -- '*.cpp' '*.h')
    clang-format --dry-run --Werror "${sources[@]}"

    echo "== lint"
    if [ ! -f build/release/compile_commands.json ]; then
        cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DCURVANEL_WERROR=ON -DCURVANEL_BENCH=ON >/dev/null
    fi
    run-clang-tidy -p build/release -quiet -j "$jobs" "$PWD/(app|bench|cmake|examples|graphics|platform|tests)/" \
        >build/clang-tidy.log 2>&1 ||
        {
            grep -E "(warning|error):" build/clang-tidy.log | sort -u
            echo "clang-tidy found problems (full log in build/clang-tidy.log)"
            return 1
        }
    # What only the Windows part builds: its test support, from its native tree.
    if [ -f build/windows/host/compile_commands.json ]; then
        run-clang-tidy -p build/windows/host -quiet -j "$jobs" "$PWD/tests/(windows|support/CWine)" \
            >build/clang-tidy-windows.log 2>&1 ||
            {
                grep -E "(warning|error):" build/clang-tidy-windows.log | sort -u
                echo "clang-tidy found problems (full log in build/clang-tidy-windows.log)"
                return 1
            }
    fi
}

for part in "${all_parts[@]}"; do
    if wants "$part"; then
        part_start=$SECONDS
        "${part}_part"
        echo "== $part passed in $((SECONDS - part_start)) s"
    fi
done
echo "== all checks passed in $((SECONDS - start)) s: ${parts[*]}"
