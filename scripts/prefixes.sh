# What the builds for other targets need and Debian has no package of, built
# once from Debian's own sources into the user's cache folder, keyed by
# version and toolchain, and reused from there. Sourced by test.sh and by
# windows.sh; each function prints the install prefix it made or found.
source "$(dirname "${BASH_SOURCE[0]}")/sdl-source.sh"

curvanel_mingw_triplet=x86_64-w64-mingw32

# The toolchain a cross-built library depends on: the compiler's version and
# thread model, and the mingw-w64 runtime it was built against, and the
# toolchain file; a different value rebuilds it.
curvanel_mingw_fingerprint() {
    dpkg-query -W -f='${Package} ${Version}\n' gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix \
        mingw-w64-x86-64-dev
    sha256sum <cmake/mingw-w64-x86_64.cmake
    echo "$*"
}

# curvanel_mingw_build NAME SOURCE PREFIX [CMAKE OPTION...]: cross-builds the
# CMake project in SOURCE for Windows and installs it into PREFIX.
curvanel_mingw_build() {
    local name=$1 source=$2 prefix=$3
    shift 3
    local build log
    build=$(mktemp -d)
    log="$build.log"
    echo "building $name for Windows into $prefix (log in $log)" >&2
    if ! {
        cmake -S "$source" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
            -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" &&
            cmake --build "$build" --parallel "$(nproc)" &&
            cmake --install "$build"
    } >"$log" 2>&1; then
        tail -n 40 "$log" >&2
        echo "could not build $name for Windows" >&2
        return 1
    fi
    rm -rf "$build" "$log"
}

# curvanel_mingw_cached NAME SOURCE [CMAKE OPTION...]: curvanel_mingw_build
# into the cache, unless a complete build with the same fingerprint is there.
curvanel_mingw_cached() {
    local name=$1 source=$2
    shift 2
    local key prefix
    key="$curvanel_mingw_triplet-gcc$("$curvanel_mingw_triplet-gcc-posix" -dumpversion)"
    prefix="$(curvanel_cache_dir)/$name-$key"
    curvanel_cached "$prefix" "$(curvanel_mingw_fingerprint "$@")" \
        curvanel_mingw_build "$name" "$source" "$prefix" "$@" >&2 || return 1
    echo "$prefix"
}

# Prints CMAKE_PREFIX_PATH for the Windows build: SDL, and with "tests"
# GoogleTest as well.
curvanel_windows_prefixes() {
    local sdl gtest version
    sdl=$(curvanel_mingw_cached "sdl2-$(curvanel_sdl_version)" "$(curvanel_sdl_source)" \
        -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF) || return 1
    if [ "${1:-}" != tests ]; then
        echo "$sdl"
        return 0
    fi
    version=$(dpkg-query -W -f='${Version}' googletest)
    gtest=$(curvanel_mingw_cached "googletest-${version%%-*}" /usr/src/googletest -DBUILD_GMOCK=OFF) || return 1
    echo "$sdl;$gtest"
}
