#!/usr/bin/env bash
# Cross-builds Curvanel for 64-bit Windows on Debian and packs the zip to hand
# out; with "test", also runs the Windows build's tests under Wine.
#
#   ./scripts/windows.sh          build/windows/curvanel-<version>-windows-x86_64.zip
#   ./scripts/windows.sh test     the zip, then every test of the Windows build
#
# SDL and GoogleTest are cross-built once, from Debian's own sources, into the
# user's cache folder (keyed by their version and the toolchain) and reused
# from there; everything else goes under build/windows.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
source scripts/sdl-source.sh

mode=${1:-zip}
case "$mode" in
zip | test) ;;
*)
    echo "usage: $0 [zip|test]" >&2
    exit 2
    ;;
esac

jobs=$(nproc)
out=build/windows
toolchain=$PWD/cmake/mingw-w64-x86_64.cmake
triplet=x86_64-w64-mingw32
start=$SECONDS

mkdir -p "$out"

# Runs a step and says how long it took.
step() {
    local name=$1 began=$SECONDS
    shift
    echo "== $name"
    "$@"
    echo "   $name: $((SECONDS - began)) s"
}

install_packages() {
    if [ "$mode" = test ]; then
        curvanel_install "${CURVANEL_WINDOWS_PACKAGES[@]}" "${CURVANEL_WINDOWS_TEST_PACKAGES[@]}" \
            "${CURVANEL_BUILD_PACKAGES[@]}" "${CURVANEL_DISPLAY_PACKAGES[@]}"
    else
        curvanel_install "${CURVANEL_WINDOWS_PACKAGES[@]}"
    fi
}

# The toolchain a cross-built library depends on: the compiler's version and
# thread model, and the mingw-w64 runtime it was built against.
toolchain_key() {
    # Such as x86_64-w64-mingw32-gcc12-posix.
    echo "$triplet-gcc$("$triplet-gcc-posix" -dumpversion)"
}

# Everything a cached build depends on beyond its name: a different value
# rebuilds it.
fingerprint() {
    dpkg-query -W -f='${Package} ${Version}\n' gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix \
        mingw-w64-x86-64-dev
    sha256sum <"$toolchain"
    echo "$*"
}

# cross_build NAME SOURCE PREFIX [CMAKE OPTION...]: cross-builds the CMake
# project in SOURCE and installs it into PREFIX.
cross_build() {
    local name=$1 source=$2 prefix=$3
    shift 3
    local build="$out/$name-build"
    local log="$out/$name-build.log"
    echo "building $name for Windows into $prefix (log in $log)" >&2
    rm -rf "$build"
    if ! {
        cmake -S "$source" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_INSTALL_PREFIX="$prefix" "$@" &&
            cmake --build "$build" --parallel "$jobs" &&
            cmake --install "$build"
    } >"$log" 2>&1; then
        tail -n 40 "$log" >&2
        echo "could not build $name for Windows" >&2
        return 1
    fi
}

# cached_build NAME SOURCE [CMAKE OPTION...]: cross_build into the cache as
# NAME-<toolchain key>, unless a complete build with the same fingerprint is
# there; prints the prefix.
cached_build() {
    local name=$1 source=$2
    shift 2
    local prefix
    prefix="$(curvanel_cache_dir)/$name-$(toolchain_key)"
    curvanel_cached "$prefix" "$(fingerprint "$@")" cross_build "$name" "$source" "$prefix" "$@" >&2 || return 1
    echo "$prefix"
}

build_sdl() {
    local source
    source=$(curvanel_sdl_source)
    sdl_prefix=$(cached_build "sdl2-$(curvanel_sdl_version)" "$source" \
        -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF)
    echo "   SDL: $sdl_prefix"
}

build_googletest() {
    local version
    version=$(dpkg-query -W -f='${Version}' googletest)
    gtest_prefix=$(cached_build "googletest-${version%%-*}" /usr/src/googletest -DBUILD_GMOCK=OFF)
    echo "   GoogleTest: $gtest_prefix"
}

# Configures and builds the Windows tree: the program, and with tests the
# in-process tests and the failure probe.
build_exe() {
    local options=(-DCURVANEL_TESTS=OFF -DCMAKE_PREFIX_PATH="$sdl_prefix")
    if [ "$mode" = test ]; then
        # zlib linked in, as the runtime is, so the test exes need only SDL2.dll.
        options=(-DCURVANEL_TESTS=ON -DCMAKE_PREFIX_PATH="$sdl_prefix;$gtest_prefix"
            -DZLIB_LIBRARY="/usr/$triplet/lib/libz.a")
    fi
    cmake -S . -B "$out/cross" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DCURVANEL_WERROR=ON "${options[@]}" >"$out/cross-configure.log" ||
        {
            cat "$out/cross-configure.log"
            return 1
        }
    cmake --build "$out/cross" --parallel "$jobs"
}

version=$(sed -n 's/^project(Curvanel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
zip_name="curvanel-$version-windows-x86_64"

# The zip holds one folder: the exe, the one DLL it needs, and the README and
# licence as text files with Windows line ends.
pack_zip() {
    local stage="$out/stage/$zip_name"
    rm -rf "$out/stage" "$out/$zip_name.zip"
    mkdir -p "$stage"
    cp "$out/cross/curvanel.exe" "$sdl_prefix/bin/SDL2.dll" "$stage/"
    sed 's/$/\r/' README.md >"$stage/README.txt"
    sed 's/$/\r/' LICENSE >"$stage/LICENSE.txt"
    (cd "$out/stage" && zip -q -X -r "../$zip_name.zip" "$zip_name")
    echo "   $out/$zip_name.zip: $(stat -c %s "$out/$zip_name.zip") bytes"
}

# The tests run from a native build of the test tools, which drive Wine.
build_host() {
    cmake -S . -B "$out/host" -DCMAKE_BUILD_TYPE=Release -DCURVANEL_WERROR=ON \
        -DCURVANEL_WINDOWS_BUILD="$PWD/$out/cross" -DCURVANEL_WINDOWS_ZIP="$PWD/$out/$zip_name.zip" \
        >"$out/host-configure.log" ||
        {
            cat "$out/host-configure.log"
            return 1
        }
    cmake --build "$out/host" --parallel "$jobs" --target curvanel-wine curvanel_wine_tests
}

run_tests() {
    # Every Windows test lives in this folder of the native tree; the Wine
    # tests take turns on the run's one prefix, so jobs only help the rest.
    ctest --test-dir "$out/host/tests/windows" --output-on-failure --parallel "$jobs"
}

step packages install_packages
step "SDL for Windows" build_sdl
if [ "$mode" = test ]; then
    step "GoogleTest for Windows" build_googletest
fi
step "curvanel.exe" build_exe
step zip pack_zip
if [ "$mode" = test ]; then
    step "test tools" build_host
    step "tests under Wine" run_tests
fi
echo "== done in $((SECONDS - start)) s"
