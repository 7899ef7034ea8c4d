#!/usr/bin/env bash
# The README's test command, and what CI runs. It installs what is missing,
# then runs the parts one after another, each `cmake --workflow --preset
# PART` (CMakePresets.json) whose checks are all CTest tests, its output as
# it comes and in build/logs/PART.log, and stops at the first part that fails.
#   release   Release build: in-process tests, the end-to-end suite on a
#             private Xvfb and a private headless sway, the benchmarks' short pass
#   debug     release's tests under AddressSanitizer and UBSan
#   fuzz      the pixel operations and the picture reader under libFuzzer, both sanitizers
#   windows   the mingw-w64 cross build, its zip, its tests under Wine
#   web       the browser page, its tests in headless Chromium
#   arm64 armhf s390x
#             a Debian architecture cross-built against a root of its own
#             packages, its tests under qemu-user: the in-process ones, the
#             figure on X11 and on Wayland, the failures; where it has a
#             packages preset (ARCH-packages), its Debian packages too
#   packages  the Debian packages: built, linted, installed, run, purged
#   checks    clang-format and clang-tidy
# With no argument it runs every part; `linux` stands for release, debug and
# fuzz. CURVANEL_FUZZ_SECONDS sets each fuzz run's length (40), CURVANEL_FUZZ_SEED
# its seed (1; 0 for a new one each run).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
source scripts/prefixes.sh

# Every Debian architecture the project is built and tested for under qemu-user.
architectures=(arm64 armhf s390x)
all_parts=(release debug fuzz windows web "${architectures[@]}" packages checks)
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

is_architecture() {
    case " ${architectures[*]} " in *" $1 "*) return 0 ;; esac
    return 1
}

# What each part needs installed.
native_packages=("${CURVANEL_BUILD_PACKAGES[@]}" "${CURVANEL_DISPLAY_PACKAGES[@]}" "${CURVANEL_WAYLAND_PACKAGES[@]}")
release_packages=("${native_packages[@]}" "${CURVANEL_BENCH_PACKAGES[@]}")
part_packages() {
    case $1 in
    release | debug) echo "${release_packages[@]}" ;;
    fuzz) echo "${CURVANEL_BUILD_PACKAGES[@]}" "${CURVANEL_FUZZ_PACKAGES[@]}" ;;
    windows) echo "${release_packages[@]}" "${CURVANEL_WINDOWS_PACKAGES[@]}" "${CURVANEL_WINDOWS_TEST_PACKAGES[@]}" ;;
    web) echo "${release_packages[@]}" "${CURVANEL_WEB_PACKAGES[@]}" "${CURVANEL_BROWSER_PACKAGES[@]}" ;;
    packages) echo "${release_packages[@]}" "${CURVANEL_PACKAGING_PACKAGES[@]}" ;;
    checks) echo "${release_packages[@]}" "${CURVANEL_CHECK_PACKAGES[@]}" ;;
    *) echo "${release_packages[@]}" "${CURVANEL_PACKAGING_PACKAGES[@]}" $(curvanel_cross_packages "$1") ;;
    esac
}

needed=()
for part in "${parts[@]}"; do
    # shellcheck disable=SC2207 # package names are words
    needed+=($(part_packages "$part"))
done
mapfile -t needed < <(printf '%s\n' "${needed[@]}" | sort -u)
curvanel_install "${needed[@]}"

# The release tree's tools, which the cross and package trees import.
host_tools() {
    [ -f build/release/CMakeCache.txt ] || cmake --preset release >/dev/null
    cmake --build --preset host-tools >/dev/null
}

release_part() {
    cmake --workflow --preset release
}

debug_part() {
    cmake --workflow --preset debug
}

fuzz_part() {
    cmake --preset fuzz -DCURVANEL_FUZZ_SECONDS="${CURVANEL_FUZZ_SECONDS:-40}" \
        -DCURVANEL_FUZZ_SEED="${CURVANEL_FUZZ_SEED:-1}" >/dev/null
    cmake --workflow --preset fuzz
}

windows_part() {
    host_tools
    CURVANEL_WINDOWS_PREFIXES=$(curvanel_windows_prefixes tests)
    export CURVANEL_WINDOWS_PREFIXES
    cmake --workflow --preset windows
}

web_part() {
    host_tools
    curvanel_web_environment tests
    cmake --workflow --preset web
}

# A Debian architecture: its tree against its root of packages, then its
# packages where it has a preset for them.
architecture_part() {
    local arch=$1
    host_tools
    CURVANEL_SYSROOT=$(curvanel_sysroot "$arch")
    export CURVANEL_SYSROOT
    cmake --workflow --preset "$arch"
    if cmake --list-presets=workflow | grep -q "\"$arch-packages\""; then
        (
            curvanel_deb_flags "$arch"
            cmake --workflow --preset "$arch-packages"
        )
    fi
}

packages_part() {
    host_tools
    curvanel_deb_flags
    cmake --workflow --preset packages
}

checks_part() {
    cmake --workflow --preset checks
}

mkdir -p build/logs
# A part stops at its first failing command (errexit holds inside the
# pipeline's subshell), and the run with it; this says which part it was.
current=
trap '[ -z "$current" ] || echo "== $current failed after $((SECONDS - part_start)) s; its log is build/logs/$current.log"' EXIT
start=$SECONDS
for part in "${parts[@]}"; do
    part_start=$SECONDS
    echo "== $part (log in build/logs/$part.log)"
    current=$part
    if is_architecture "$part"; then
        architecture_part "$part" 2>&1 | tee "build/logs/$part.log"
    else
        "${part}_part" 2>&1 | tee "build/logs/$part.log"
    fi
    current=
    echo "== $part passed in $((SECONDS - part_start)) s"
done
echo "== all passed in $((SECONDS - start)) s: ${parts[*]}"
