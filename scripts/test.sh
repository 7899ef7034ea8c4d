#!/usr/bin/env bash
# The README's test command, and what CI runs: installs what is missing,
# builds into the cache what the other targets need from source, then runs
# `cmake --workflow --preset PART` (CMakePresets.json) for each part, every
# test of a part being a CTest test:
#   release   Release build: in-process tests, the end-to-end suite on a
#             private Xvfb and a private headless sway, the benchmarks' short pass
#   fuzz      the pixel operations under libFuzzer, both sanitizers
#   windows   the mingw-w64 cross build, its zip, its tests under Wine
#   web       the browser page, its tests in headless Chromium
#   arm64     the 64-bit ARM Linux cross build against Debian's arm64
#             packages, its tests under qemu-user: the in-process ones, the
#             end-to-end suite on X11 and on Wayland, the failures, the
#             examples; its Debian packages built, linted, unpacked and run
#             there
#   armhf     32-bit ARM Linux: the in-process tests and the figure once
#   packages  the Debian packages: built, linted, installed, run, purged
#   debug     release's tests under AddressSanitizer and UBSan
#   checks    clang-format and clang-tidy
# With no argument it runs every part; `linux` stands for release, debug and
# fuzz. CURVANEL_FUZZ_SECONDS sets the fuzz run's length (60).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
source scripts/prefixes.sh

# In this order: the parts whose tests leave cores idle (the fuzz run is one
# process, the Wine tests take turns, the floods and the packages' steps run
# alone) come while the background still has work for those cores; debug,
# whose sanitized tests keep both busy, comes last.
all_parts=(release fuzz windows web arm64 armhf packages debug checks)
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
# What each part needs installed.
release_packages=("${native_packages[@]}" "${CURVANEL_BENCH_PACKAGES[@]}")
debug_packages=("${native_packages[@]}")
fuzz_packages=("${CURVANEL_BUILD_PACKAGES[@]}" "${CURVANEL_FUZZ_PACKAGES[@]}")
windows_packages=("${release_packages[@]}" "${CURVANEL_WINDOWS_PACKAGES[@]}" "${CURVANEL_WINDOWS_TEST_PACKAGES[@]}")
web_packages=("${release_packages[@]}" "${CURVANEL_WEB_PACKAGES[@]}" "${CURVANEL_BROWSER_PACKAGES[@]}")
arm64_packages=("${release_packages[@]}" "${CURVANEL_ARM_PACKAGES[@]}" "${CURVANEL_PACKAGING_PACKAGES[@]}")
armhf_packages=("${arm64_packages[@]}")
packages_packages=("${release_packages[@]}" "${CURVANEL_PACKAGING_PACKAGES[@]}")
checks_packages=("${release_packages[@]}" "${CURVANEL_CHECK_PACKAGES[@]}")

wants() {
    case " ${parts[*]} " in *" $1 "*) return 0 ;; esac
    return 1
}

# Everything the parts need, in one go.
needed=()
for part in "${all_parts[@]}"; do
    if wants "$part"; then
        eval 'needed+=("${'"${part//-/_}"'_packages[@]}")'
    fi
done
mapfile -t needed < <(printf '%s\n' "${needed[@]}" | sort -u)
curvanel_install "${needed[@]}"

# What the Windows and browser builds need from source takes minutes the
# first time, much of it on one core (SDL's configure checks): it starts now,
# beside the other parts, and those parts wait for it, by the cache's lock,
# only when they get there. Its output is in build/prefixes-*.log.
# Each runs in a process group of its own, which is stopped by its id if this
# script ends first, as it does when a part fails. They run at the lowest
# priority, on what the parts leave idle: at full priority they took a share
# of a 2-core machine from the end-to-end tests, whose program then fell
# behind its frames and its input.
mkdir -p build
background=()
stop_background() {
    local pid
    for pid in "${background[@]}"; do
        kill -TERM -- "-$pid" 2>/dev/null || true
    done
}
trap stop_background EXIT
set -m
if wants windows; then
    (
        renice -n 19 -p "$BASHPID" >/dev/null
        curvanel_windows_prefixes tests
    ) >build/prefixes-windows.log 2>&1 &
    background+=($!)
fi
if wants web; then
    (
        renice -n 19 -p "$BASHPID" >/dev/null
        curvanel_web_environment tests
    ) >build/prefixes-web.log 2>&1 &
    background+=($!)
fi
for arch in arm64 armhf; do
    if wants "$arch"; then
        (
            renice -n 19 -p "$BASHPID" >/dev/null
            curvanel_sysroot "$arch"
        ) >"build/prefixes-$arch.log" 2>&1 &
        background+=($!)
    fi
done
# The format and lint checks need nothing another part builds and care
# nothing for load, and clang-tidy is the largest piece of work of the whole
# run: they start now, below even the caches (SCHED_IDLE), on what the other
# parts leave idle while their tests wait on frames, Wine and the browser.
# The checks part waits for them and shows their output, in build/checks.log.
# On leftovers a test takes longer than its timeout allows on a core of its
# own: the lint took over 20 minutes on a 2-core machine, so its timeouts are
# three times as long.
if wants checks; then
    (
        chrt --idle -p 0 "$BASHPID" >/dev/null
        cmake --preset checks -DCURVANEL_TIMEOUT_SCALE=3 >/dev/null
        cmake --workflow --preset checks
    ) >build/checks.log 2>&1 &
    checks_pid=$!
    background+=($!)
fi
set +m

# The release tree's tools, which the Windows, browser and package trees import.
host_tools() {
    [ -f build/release/CMakeCache.txt ] || cmake --preset release >/dev/null
    cmake --build --preset host-tools >/dev/null
}

# What each tree's configure reads from the environment: the caches' and the
# sysroots' folders (each waits, by its lock, for a cache still being made),
# and Debian's flags for the package trees.
windows_setup() {
    CURVANEL_WINDOWS_PREFIXES=$(curvanel_windows_prefixes tests) || return 1
    export CURVANEL_WINDOWS_PREFIXES
}

web_setup() {
    curvanel_web_environment tests
}

arm64_setup() {
    CURVANEL_ARM64_SYSROOT=$(curvanel_sysroot arm64) || return 1
    export CURVANEL_ARM64_SYSROOT
}

arm64-packages_setup() {
    arm64_setup && curvanel_deb_flags arm64
}

armhf_setup() {
    CURVANEL_ARMHF_SYSROOT=$(curvanel_sysroot armhf) || return 1
    export CURVANEL_ARMHF_SYSROOT
}

packages_setup() {
    curvanel_deb_flags
}

debug_setup() {
    :
}

# Once the release tree has built its tools, the other trees need nothing but
# what the background makes (the caches, the sysroots): they are configured
# and built then, as idle-class work like the lint. The end-to-end tests
# leave cores idle (the Wine tests take turns on one prefix, the floods run
# alone, the packages' steps one after another), and the compilers take
# them; a part then finds its tree built and tests it. A tree that failed to
# build fails again in its part, with the compiler's output there; the
# background's own is in build/TREE-build.log.
declare -A prebuilt=()
prebuild() {
    local tree=$1
    set -m
    (
        chrt --idle -p 0 "$BASHPID" >/dev/null
        "${tree}_setup" && cmake --preset "$tree" >/dev/null && cmake --build --preset "$tree"
    ) >"build/$tree-build.log" 2>&1 &
    set +m
    prebuilt[$tree]=$!
    background+=($!)
}

prebuild_the_rest() {
    local tree
    for tree in windows web arm64 arm64-packages armhf packages debug; do
        if wants "${tree%-packages}"; then
            prebuild "$tree"
        fi
    done
}

# workflow TREE: waits for TREE's build in the background, if there is one,
# then runs TREE's workflow preset. A build
# still running then is what the run waits for: it leaves the idle class, for
# the priority of the part's own, so that the rest of the background does not
# hold it up. Its make passes its class on to the compilers it starts later.
workflow() {
    local tree=$1 pid pass
    if [ -n "${prebuilt[$tree]:-}" ]; then
        for pass in 1 2; do
            for pid in $(pgrep -g "${prebuilt[$tree]}"); do
                chrt --other -p 0 "$pid" 2>/dev/null || true
            done
        done
        wait "${prebuilt[$tree]}" || echo "the background build of $tree failed (build/$tree-build.log); building it again here"
        unset "prebuilt[$tree]"
    fi
    "${tree}_setup" && cmake --workflow --preset "$tree"
}

release_part() {
    cmake --workflow --preset release
    prebuild_the_rest
}

debug_part() {
    workflow debug
}

fuzz_part() {
    cmake --preset fuzz -DCURVANEL_FUZZ_SECONDS="${CURVANEL_FUZZ_SECONDS:-60}" >/dev/null
    cmake --workflow --preset fuzz
}

windows_part() {
    host_tools
    workflow windows
}

web_part() {
    host_tools
    workflow web
}

arm64_part() {
    host_tools
    workflow arm64
    workflow arm64-packages
}

armhf_part() {
    host_tools
    workflow armhf
}

packages_part() {
    host_tools
    workflow packages
}

checks_part() {
    local status=0
    wait "$checks_pid" || status=$?
    cat build/checks.log
    return "$status"
}

for part in "${all_parts[@]}"; do
    if wants "$part"; then
        part_start=$SECONDS
        echo "== $part"
        "${part}_part"
        echo "== $part passed in $((SECONDS - part_start)) s"
    fi
done
wait
echo "== all passed in $((SECONDS - start)) s: ${parts[*]}"
