#!/usr/bin/env bash
# The Debian packages curvanel and curvanel-dev.
#   ./scripts/packages.sh build   builds them into build/packages/ from a
#                                 Release build made for them (never a
#                                 sanitizer build), with Debian's hardening flags
#   ./scripts/packages.sh test    builds them and checks them as users meet
#                                 them: no sanitizer inside; lintian --pedantic;
#                                 the desktop entry and the metainfo validated;
#                                 the example built and run on a plain
#                                 `cmake --install` prefix; both packages
#                                 installed with apt-get, curvanel run from PATH
#                                 on a private Xvfb and its window compared
#                                 exactly with the reference figure, the example
#                                 built on the installed curvanel-dev and its
#                                 picture checked on SDL's dummy driver; then
#                                 both purged, also when a step fails.
# Installs what is missing first. Exits non-zero when any check fails.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
source scripts/xvfb.sh

mode=${1:-}
if [ "$mode" != build ] && [ "$mode" != test ]; then
    echo "usage: $0 build|test" >&2
    exit 2
fi

out=build/packages
jobs=$(nproc)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)

build_packages() {
    # Debian's own flags for packages, all hardening included.
    local cxxflags ldflags
    export DEB_BUILD_MAINT_OPTIONS=hardening=+all
    cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
    ldflags=$(dpkg-buildflags --get LDFLAGS)
    cmake -S . -B "$out/build" -DCMAKE_BUILD_TYPE=Release -DCURVANEL_SANITIZE=OFF -DCURVANEL_FUZZ=OFF \
        -DCURVANEL_TESTS=OFF -DCURVANEL_BENCH=OFF -DCURVANEL_WERROR=ON -DCMAKE_INSTALL_PREFIX=/usr \
        -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags"
    cmake --build "$out/build" --parallel "$jobs"
    rm -f "$out"/*.deb
    (cd "$out/build" && cpack -G DEB -B "$PWD/..")
}

# Each check runs in a subshell that stops at its first failing command, with
# its output in $out/<name>.log, shown if it fails.
passed=0
failed=0
summary=()
check() {
    local name=$1
    shift
    local log="$out/$name.log"
    local began=$SECONDS
    local status=0
    set +e
    (
        set -e
        "$@"
    ) >"$log" 2>&1
    status=$?
    set -e
    if [ "$status" -eq 0 ]; then
        passed=$((passed + 1))
        summary+=("ok    $name ($((SECONDS - began)) s)")
    else
        failed=$((failed + 1))
        summary+=("FAIL  $name ($((SECONDS - began)) s), log in $log")
        echo "-- $name failed:"
        tail -n 40 "$log"
    fi
}

report() {
    echo "== packages"
    printf '%s\n' "${summary[@]}"
    ls "$out"/*.deb 2>/dev/null || true
    echo "packages: $passed passed, $failed failed"
    [ "$failed" -eq 0 ]
}

# What an instrumented build leaves in an ELF file or archive: a sanitizer
# runtime among the needed libraries, or references to its entry points.
no_sanitizer() {
    local file
    for file in "$@"; do
        if readelf -d "$file" 2>/dev/null | grep -Ei 'NEEDED.*(asan|ubsan)'; then
            echo "$file needs a sanitizer runtime"
            return 1
        fi
        if nm -A "$file" 2>/dev/null | grep -E '__(asan|ubsan)_' | head -n 5 | grep .; then
            echo "$file refers to sanitizer entry points"
            return 1
        fi
        if nm -D "$file" 2>/dev/null | grep -E '__(asan|ubsan)_' | head -n 5 | grep .; then
            echo "$file refers to sanitizer entry points"
            return 1
        fi
        echo "$file: no sanitizer"
    done
}

lint() {
    # Info tags are shown too; only errors, warnings and pedantic tags fail.
    lintian --pedantic --display-info --display-experimental --fail-on error,warning,pedantic \
        "$program_deb" "$dev_deb" 2>&1 | tee "$out/lintian.txt" | { grep -v 'running with root privileges' || true; }
}

validate_desktop_files() {
    rm -rf "$out/root" && mkdir -p "$out/root"
    dpkg-deb -x "$program_deb" "$out/root"
    desktop-file-validate "$out"/root/usr/share/applications/*.desktop
    echo "desktop-file-validate: no complaint"
    # The tree check also follows the launchable to the desktop entry and its icon.
    appstreamcli validate-tree --no-net --pedantic "$out/root"
}

# The same with a screenshot address, which a published build would pass.
validate_screenshot_metainfo() {
    cmake -S . -B "$out/screenshot" -DCURVANEL_TESTS=OFF \
        -DCURVANEL_SCREENSHOT_URL=https://example.org/curvanel/figure.png >/dev/null
    appstreamcli validate --no-net --pedantic "$out"/screenshot/*.metainfo.xml
}

# Builds examples/fan in $1 (any further arguments go to cmake), warnings as
# errors, checks which Curvanel package it found against $2, then runs it on
# SDL's dummy driver with the software renderer and checks the frame it
# presented against the line oracle.
example() {
    local dir=$1 expected_dir=$2
    shift 2
    rm -rf "$dir"
    cmake -S examples/fan -B "$dir" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_CXX_FLAGS="-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Werror" "$@"
    local found
    found=$(sed -n 's/^Curvanel_DIR:PATH=//p' "$dir/CMakeCache.txt")
    if [ "$found" != "$expected_dir" ]; then
        echo "found Curvanel in $found, not in $expected_dir"
        return 1
    fi
    cmake --build "$dir"
    local frames="$dir/frames"
    mkdir -p "$frames"
    # The dummy driver saves every presented frame as a BMP in the working directory.
    (cd "$frames" && SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_VIDEO_DUMMY_SAVE_FRAMES=1 \
        exec ../curvanel-fan >../fan.out) &
    local pid=$!
    for _ in $(seq 300); do
        compgen -G "$frames/SDL_window*.bmp" >/dev/null && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    # SDL turns SIGTERM into a quit event, which ends the example's loop.
    kill -TERM "$pid" 2>/dev/null || true
    local status=0
    wait_bounded "$pid" 30 || status=$?
    cat "$dir/fan.out"
    if [ "$status" -ne 0 ]; then
        echo "curvanel-fan exited with status $status"
        return 1
    fi
    grep -q '^drew 36 lines in ' "$dir/fan.out"
    local frame
    frame=$PWD/$(compgen -G "$frames/SDL_window*.bmp" | sort | tail -n 1)
    [ -f "$frame" ] || {
        echo "curvanel-fan presented no frame"
        return 1
    }
    (cd "$dir" && "$tools/packages/curvanel-fancheck" "$frame")
}

# Waits up to $2 seconds for process $1 to end, then kills it; returns its status.
wait_bounded() {
    local pid=$1 seconds=$2
    for _ in $(seq $((seconds * 10))); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "process $pid still running after $seconds s; killing it"
        kill -KILL "$pid"
    fi
    wait "$pid"
}

prefix_example() {
    rm -rf "$out/prefix"
    cmake --install "$out/build" --prefix "$PWD/$out/prefix"
    example "$out/fan-prefix" "$PWD/$out/prefix/lib/$multiarch/cmake/Curvanel" -DCMAKE_PREFIX_PATH="$PWD/$out/prefix"
}

apt_quiet() {
    env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@"
}

# Set before the install starts, so that a half-done install is purged too.
installed=0
purge() {
    apt_quiet purge -y curvanel curvanel-dev
    local left deb
    left=$(for deb in "$program_deb" "$dev_deb"; do dpkg-deb -c "$deb"; done |
        awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }' |
        while read -r path; do if [ -e "$path" ]; then echo "$path"; fi; done)
    if [ -n "$left" ]; then
        echo "left behind after purge: $left"
        return 1
    fi
    echo "purged; none of the packages' files is left"
}
cleanup() {
    if [ "$installed" -eq 1 ]; then
        echo "purging the test install of curvanel and curvanel-dev"
        purge >"$out/purge-on-exit.log" 2>&1 || cat "$out/purge-on-exit.log"
    fi
}
trap cleanup EXIT
trap 'exit 1' INT TERM

install_packages() {
    apt_quiet install -y --no-install-recommends "$PWD/$program_deb" "$PWD/$dev_deb"
    dpkg-query -W curvanel curvanel-dev
    local binary
    binary=$(command -v curvanel)
    [ "$binary" = /usr/bin/curvanel ] || {
        echo "curvanel on PATH is $binary"
        return 1
    }
    no_sanitizer "$binary" "/usr/lib/$multiarch/libcurvanel_core.a"
}

# The installed program, started by name from PATH, on a private X display:
# what its window shows once the figure is done must be exactly the reference
# figure, and closing the window must end it with status 0.
run_installed() (
    curvanel_xvfb "$out/xvfb.log"
    rm -f "$out/installed.png"
    env -u SDL_VIDEODRIVER -u SDL_RENDER_DRIVER -u WAYLAND_DISPLAY curvanel >"$out/installed.out" 2>&1 &
    local pid=$!
    "$tools/curvanel-xwin" --title Curvanel --after 7200 --png "$out/installed.png" --close || kill "$pid"
    local status=0
    wait_bounded "$pid" 60 || status=$?
    cat "$out/installed.out"
    [ "$status" -eq 0 ] || {
        echo "curvanel exited with status $status"
        return 1
    }
    (cd "$out" && "$tools/curvanel-picture" compare installed.png installed)
)

sizes() {
    local deb
    for deb in "$program_deb" "$dev_deb"; do
        printf '%s: %s bytes, installed %s KiB\n' "$(basename "$deb")" "$(stat -c %s "$deb")" \
            "$(dpkg-deb -f "$deb" Installed-Size)"
    done
}

mkdir -p "$out"
curvanel_install "${CURVANEL_BUILD_PACKAGES[@]}" "${CURVANEL_PACKAGING_PACKAGES[@]}"
start=$SECONDS
check package-build build_packages
if [ "$failed" -ne 0 ] || [ "$mode" = build ]; then
    report
    exit $?
fi
program_deb=$(ls "$out"/curvanel_*.deb)
dev_deb=$(ls "$out"/curvanel-dev_*.deb)
sizes
curvanel_install "${CURVANEL_DISPLAY_PACKAGES[@]}"
# The comparison tools come from the project's Release test build.
tools=$PWD/build/release/tests
check test-tools bash -c "cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null &&
    cmake --build build/release --parallel $jobs --target curvanel-xwin curvanel-picture curvanel-fancheck"
check no-sanitizer no_sanitizer "$out/build/curvanel" "$out/build/libcurvanel_core.a"
check lintian lint
check desktop-metainfo validate_desktop_files
check screenshot-metainfo validate_screenshot_metainfo
check example-on-prefix prefix_example
installed=1
check apt-install install_packages
if dpkg-query -W curvanel curvanel-dev >/dev/null 2>&1; then
    check run-from-path run_installed
    check example-on-package example "$out/fan-package" "/usr/lib/$multiarch/cmake/Curvanel"
fi
check apt-purge purge
installed=0
echo "== lintian's full output"
grep -v 'running with root privileges' "$out/lintian.txt" || echo "(nothing)"
echo "== the package checks took $((SECONDS - start)) s"
report
