#!/usr/bin/env bash
# The README's test command, and what CI runs: installs what is missing,
# builds into the cache what the other targets need from source, then runs
# `cmake --workflow --preset PART` (CMakePresets.json) for each part, every
# test of a part being a CTest test:
#   release   Release build: in-process tests, the end-to-end suite on a
#             private Xvfb and a private headless sway, the benchmarks' short pass
#   debug     the same under AddressSanitizer and UBSan
#   fuzz      the pixel operations under libFuzzer, both sanitizers
#   windows   the mingw-w64 cross build, its zip, its tests under Wine
#   web       the browser page, its tests in headless Chromium
#   packages  the Debian packages: built, linted, installed, run, purged
#   checks    clang-format and clang-tidy
# With no argument it runs every part; `linux` stands for release, debug and
# fuzz. CURVANEL_FUZZ_SECONDS sets the fuzz run's length (60).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
source scripts/prefixes.sh

all_parts=(release debug fuzz windows web packages checks)
parts=()
for part in "${@:-${all_parts[@]}}"; do
    case " linux ${all_parts[*]} " in
    *" $part "*) ;;
    *)
        echo "unknown part '$part'; the parts are: ${all_parts[*]} (linux: release debug fuzz)" >&2
        exit 2
        ;;
    esac
    if [ "$part" = linux ]; then
        parts+=(release debug fuzz)
    else
        parts+=("$part")
    fi
done

export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
# The end-to-end tests mostly wait on 20 ms frames, so they can share cores.
jobs=$(nproc)
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$((jobs > 4 ? jobs : 4))}
start=$SECONDS

native_packages=("${CURVANEL_BUILD_PACKAGES[@]}" "${CURVANEL_DISPLAY_PACKAGES[@]}" "${CURVANEL_WAYLAND_PACKAGES[@]}")

# The release tree's tools, which the Windows, browser and package trees import.
host_tools() {
    curvanel_install "${native_packages[@]}"
    [ -f build/release/CMakeCache.txt ] || cmake --preset release >/dev/null
    cmake --build --preset host-tools >/dev/null
}

release_part() {
    curvanel_install "${native_packages[@]}" "${CURVANEL_BENCH_PACKAGES[@]}"
    cmake --workflow --preset release
}

debug_part() {
    curvanel_install "${native_packages[@]}"
    cmake --workflow --preset debug
}

fuzz_part() {
    curvanel_install "${CURVANEL_BUILD_PACKAGES[@]}" "${CURVANEL_FUZZ_PACKAGES[@]}"
    cmake --preset fuzz -DCURVANEL_FUZZ_SECONDS="${CURVANEL_FUZZ_SECONDS:-60}" >/dev/null
    cmake --workflow --preset fuzz
}

windows_part() {
    curvanel_install "${CURVANEL_WINDOWS_PACKAGES[@]}" "${CURVANEL_WINDOWS_TEST_PACKAGES[@]}"
    host_tools
    CURVANEL_WINDOWS_PREFIXES=$(curvanel_windows_prefixes tests)
    export CURVANEL_WINDOWS_PREFIXES
    cmake --workflow --preset windows
}

web_part() {
    curvanel_install "${CURVANEL_WEB_PACKAGES[@]}" "${CURVANEL_BROWSER_PACKAGES[@]}"
    host_tools
    curvanel_web_environment tests
    cmake --workflow --preset web
}

packages_part() {
    curvanel_install "${CURVANEL_PACKAGING_PACKAGES[@]}"
    host_tools
    curvanel_deb_flags
    cmake --workflow --preset packages
}

checks_part() {
    curvanel_install "${native_packages[@]}" "${CURVANEL_BENCH_PACKAGES[@]}" "${CURVANEL_CHECK_PACKAGES[@]}"
    cmake --workflow --preset checks
}

for part in "${all_parts[@]}"; do
    case " ${parts[*]} " in
    *" $part "*)
        part_start=$SECONDS
        echo "== $part"
        "${part}_part"
        echo "== $part passed in $((SECONDS - part_start)) s"
        ;;
    esac
done
echo "== all passed in $((SECONDS - start)) s: ${parts[*]}"
