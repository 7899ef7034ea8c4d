# What the builds for other targets need and Debian has no package of, built
# once from Debian's own sources into the user's cache folder, keyed by
# version and toolchain, and reused from there. Sourced by test.sh, windows.sh
# and web.sh.
source "$(dirname "${BASH_SOURCE[0]}")/sources.sh"
# What the sysroots hold.
source "$(dirname "${BASH_SOURCE[0]}")/deps.sh"

curvanel_mingw_triplet=x86_64-w64-mingw32

# curvanel_cmake_install WHAT SOURCE PREFIX COMMAND...: configures the CMake
# project in SOURCE with COMMAND (cmake, or a wrapper such as emcmake cmake,
# with its options) for a Release build into PREFIX, builds and installs it;
# its output goes to a log, shown only when a step fails.
curvanel_cmake_install() {
    local what=$1 source=$2 prefix=$3
    shift 3
    local build log
    build=$(mktemp -d)
    log="$build.log"
    echo "building $what into $prefix (log in $log)" >&2
    if ! {
        "$@" -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" &&
            cmake --build "$build" --parallel "$(nproc)" &&
            cmake --install "$build"
    } >"$log" 2>&1; then
        tail -n 40 "$log" >&2
        echo "could not build $what (log in $log)" >&2
        return 1
    fi
    rm -rf "$build" "$log"
}

# The toolchain a cross-built library depends on: the compiler's version and
# thread model, and the mingw-w64 runtime it was built against, and the
# toolchain file; a different value rebuilds it.
curvanel_mingw_fingerprint() {
    dpkg-query -W -f='${Package} ${Version}\n' gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix \
        mingw-w64-x86-64-dev
    sha256sum <cmake/mingw-w64-x86_64.cmake
    echo "$*"
}

# curvanel_mingw_cached NAME SOURCE [CMAKE OPTION...]: cross-builds the CMake
# project in SOURCE for Windows into the cache, unless a complete build with
# the same fingerprint is there; prints the prefix.
curvanel_mingw_cached() {
    local name=$1 source=$2
    shift 2
    local key prefix fingerprint
    key="$curvanel_mingw_triplet-gcc$("$curvanel_mingw_triplet-gcc-posix" -dumpversion)"
    prefix="$(curvanel_cache_dir)/$name-$key"
    fingerprint=$(curvanel_mingw_fingerprint "$@")
    curvanel_cached "$prefix" "$fingerprint" \
        curvanel_cmake_install "$name for Windows" "$source" "$prefix" \
        cmake -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" "$@" >&2 || return 1
    echo "$prefix"
}

# The PNG library's options for a static build of the library alone, with
# the zlib given, for the builds for other targets.
curvanel_png_options() {
    echo -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON \
        -DSKIP_INSTALL_FILES=ON -DZLIB_LIBRARY="$1" -DZLIB_INCLUDE_DIR="$2"
}

# Prints the folder of libpng's unpacked source, the version of the installed
# libpng-dev or, when the archive no longer serves that update's source, the
# same upstream version as the release itself ships it.
curvanel_png_source() {
    local name codename
    name="libpng-$(curvanel_upstream_version libpng-dev)"
    curvanel_debian_source libpng-dev "$name" 2>/dev/null && return 0
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    curvanel_debian_source libpng-dev "$name" "$codename"
}

# Prints CMAKE_PREFIX_PATH for the Windows build: SDL and libpng (which
# Debian has no Windows package of; built on libz-mingw-w64-dev's zlib), and
# with "tests" GoogleTest as well.
curvanel_windows_prefixes() {
    local sdl png gtest version
    sdl=$(curvanel_mingw_cached "sdl2-$(curvanel_sdl_version)" "$(curvanel_sdl_source)" \
        -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF) || return 1
    local mingw=/usr/$curvanel_mingw_triplet
    # shellcheck disable=SC2046 # the options are words
    png=$(curvanel_mingw_cached "libpng-$(curvanel_upstream_version libpng-dev)" "$(curvanel_png_source)" \
        $(curvanel_png_options "$mingw/lib/libz.a" "$mingw/include")) || return 1
    sdl="$sdl;$png"
    if [ "${1:-}" != tests ]; then
        echo "$sdl"
        return 0
    fi
    version=$(dpkg-query -W -f='${Version}' googletest)
    gtest=$(curvanel_mingw_cached "googletest-${version%%-*}" /usr/src/googletest -DBUILD_GMOCK=OFF) || return 1
    echo "$sdl;$gtest"
}

# SDL for emscripten with the patches in cmake/web, built once per SDL
# version, emscripten version and recipe (the patches' content, the options
# and the build function itself), which the folder's name holds: a build with
# other patches, or none, never shares its folder. Prints the prefix.
curvanel_web_sdl() {
    local version emcc patches options hash prefix
    version=$(curvanel_sdl_version)
    emcc=$(emcc -dumpversion)
    patches=(cmake/web/sdl-*.patch)
    options=(-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF)
    hash=$({
        cat "${patches[@]}"
        echo "${options[*]}"
        declare -f curvanel_web_sdl_build
    } | sha256sum | cut -c1-64)
    prefix="$(curvanel_cache_dir)/web/SDL2-$version-emscripten-$emcc-patched-${hash:0:12}"
    curvanel_cached "$prefix" "$hash" curvanel_web_sdl_build "$prefix" "${#patches[@]}" "${patches[@]}" \
        "${options[@]}" >&2 || return 1
    echo "$prefix"
}

# curvanel_web_sdl_build PREFIX COUNT PATCH... OPTION...: SDL's source,
# patched with the COUNT patches on a copy (the unpacked source in the cache
# stays as Debian ships it), configured with the CMake options, built for
# emscripten and installed into PREFIX.
curvanel_web_sdl_build() {
    local prefix=$1 count=$2 patch source
    shift 2
    source=$(mktemp -d)
    cp -a "$(curvanel_sdl_source)/." "$source" || return 1
    for patch in "${@:1:count}"; do
        patch -p1 --forward --batch --quiet -d "$source" <"$patch" || {
            echo "$patch does not apply to SDL $(curvanel_sdl_version)" >&2
            return 1
        }
    done
    shift "$count"
    curvanel_cmake_install "SDL for emscripten" "$source" "$prefix" \
        emcmake cmake "$@" || return 1
    rm -rf "$source"
}

# zlib for emscripten, which the framework's PNG files need; the same version
# as the installed zlib1g-dev, from Debian's source. Its fifteen sources build
# in seconds with no configure step. Prints the prefix.
curvanel_web_zlib() {
    local version prefix
    version=$(curvanel_upstream_version zlib1g-dev)
    prefix="$(curvanel_cache_dir)/web/zlib-$version-emscripten-$(emcc -dumpversion)"
    curvanel_cached "$prefix" "" curvanel_web_zlib_build "$prefix" "$version" >&2 || return 1
    echo "$prefix"
}

curvanel_web_zlib_build() {
    local prefix=$1 version=$2 source build file
    source=$(curvanel_debian_source zlib1g-dev "zlib-$version") || return 1
    echo "building zlib $version for emscripten into $prefix" >&2
    build=$(mktemp -d)
    mkdir -p "$prefix/lib" "$prefix/include"
    for file in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees \
        uncompr zutil; do
        emcc -O2 -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$source/$file.c" -o "$build/$file.o" || return 1
    done
    emar rcs "$prefix/lib/libz.a" "$build"/*.o &&
        cp "$source/zlib.h" "$source/zconf.h" "$prefix/include/" &&
        rm -rf "$build"
}

# libpng for emscripten on the zlib above, from Debian's source of the
# installed libpng-dev (emscripten's own port would be downloaded). Prints
# the prefix.
curvanel_web_png() {
    local zlib=$1 version prefix
    version=$(curvanel_upstream_version libpng-dev)
    prefix="$(curvanel_cache_dir)/web/libpng-$version-emscripten-$(emcc -dumpversion)"
    # shellcheck disable=SC2046 # the options are words
    curvanel_cached "$prefix" "$zlib" curvanel_cmake_install "libpng for emscripten" "$(curvanel_png_source)" \
        "$prefix" emcmake cmake -DPNG_HARDWARE_OPTIMIZATIONS=OFF \
        $(curvanel_png_options "$zlib/lib/libz.a" "$zlib/include") >&2 || return 1
    echo "$prefix"
}

# GoogleTest for emscripten, from Debian's googletest sources, for the
# in-process tests that run under node. Prints the prefix.
curvanel_web_gtest() {
    local version prefix
    version=$(dpkg-query -W -f='${Version}' googletest)
    prefix="$(curvanel_cache_dir)/web/googletest-${version%%-*}-emscripten-$(emcc -dumpversion)"
    curvanel_cached "$prefix" "" curvanel_cmake_install "GoogleTest for emscripten" /usr/src/googletest "$prefix" \
        emcmake cmake -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=ON >&2 || return 1
    echo "$prefix"
}

# Exports what the web preset reads: emscripten's toolchain file and the
# prefixes of SDL, zlib, libpng and, with "tests", GoogleTest built for it.
curvanel_web_environment() {
    # Debian's emscripten runs its JavaScript passes with /usr/bin/node, which
    # has to find Debian's acorn even when that node is not Debian's own build.
    export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
    CURVANEL_EMSCRIPTEN_TOOLCHAIN="$(em-config EMSCRIPTEN_ROOT)/cmake/Modules/Platform/Emscripten.cmake"
    local sdl zlib png gtest
    sdl=$(curvanel_web_sdl) || return 1
    zlib=$(curvanel_web_zlib) || return 1
    png=$(curvanel_web_png "$zlib") || return 1
    CURVANEL_WEB_PREFIXES="$sdl;$zlib;$png"
    if [ "${1:-}" = tests ]; then
        gtest=$(curvanel_web_gtest) || return 1
        CURVANEL_WEB_PREFIXES="$CURVANEL_WEB_PREFIXES;$gtest"
    fi
    export CURVANEL_EMSCRIPTEN_TOOLCHAIN CURVANEL_WEB_PREFIXES
}

# curvanel_sysroot_mmdebstrap ARCH ROOT OPTION...: runs Debian's mmdebstrap
# for the packages CURVANEL_SYSROOT_PACKAGES of ARCH into ROOT, from the
# system's own apt sources and release, with the OPTIONs. The packages are
# only extracted (the extract variant), so nothing of the target's runs and
# no emulator is registered; the system's apt and dpkg stay as they are.
curvanel_sysroot_mmdebstrap() {
    local arch=$1 root=$2 sources=() file
    shift 2
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] && sources+=("$file")
    done
    local packages
    packages=$(
        IFS=,
        echo "${CURVANEL_SYSROOT_PACKAGES[*]}"
    )
    mmdebstrap --variant=extract --architectures="$arch" --include="$packages" "$@" \
        "$(. /etc/os-release && echo "$VERSION_CODENAME")" "$root" "${sources[@]}"
}

# curvanel_sysroot ARCH: prints a sysroot for the Debian architecture ARCH
# (arm64, armhf, s390x...): the headers, libraries and runtime of
# CURVANEL_SYSROOT_PACKAGES and all they depend on, from the system's Debian
# sources, with the target's dpkg database of them. The cross compiler builds
# against it, qemu-user runs from it, and dpkg-shlibdeps reads its database.
# It is keyed by the exact versions of its packages, so an update of any of
# them makes a new one.
curvanel_sysroot() {
    local arch=$1 plan key prefix simulated
    # What the root would hold: every package with its version.
    simulated=$(mktemp -d)
    curvanel_sysroot_mmdebstrap "$arch" "$simulated/root" --simulate --verbose >"$simulated.log" 2>&1
    plan=$(awk '$1 == "Inst" {print $2, $3}' "$simulated.log" | sort)
    if [ -z "$plan" ]; then
        cat "$simulated.log" >&2
        echo "could not resolve the $arch packages of the sysroot (log in $simulated.log)" >&2
        rm -rf "$simulated"
        return 1
    fi
    rm -rf "$simulated" "$simulated.log"
    # And by the recipe, so that a root made another way is never taken for it.
    key=$({
        echo "$plan"
        declare -f curvanel_sysroot_mmdebstrap curvanel_sysroot_build
    } | sha256sum | cut -c1-12)
    prefix="$(curvanel_cache_dir)/sysroot-$arch-debian$(cut -d. -f1 /etc/debian_version)-$key"
    curvanel_cached "$prefix" "$key" curvanel_sysroot_build "$prefix" "$arch" "$prefix.log" >&2 || return 1
    echo "$prefix"
}

# curvanel_sysroot_build PREFIX ARCH LOG: the root in PREFIX. Once mmdebstrap
# has extracted the packages, the build machine's dpkg unpacks them once more
# into the root's own database (--root). dpkg runs their preinst scripts in
# the root (chrooted), where /bin/sh is for that while a program of this
# machine's that does nothing: nothing of the target's runs, here or there.
curvanel_sysroot_build() {
    local prefix=$1 arch=$2 log=$3 noop
    echo "assembling the $arch sysroot in $prefix (log in $log)" >&2
    noop=$(mktemp -d)
    if ! echo 'int main(void) { return 0; }' | gcc -static -x c -o "$noop/sh" - >"$log" 2>&1; then
        cat "$log" >&2
        echo "could not build the no-op shell for the $arch sysroot (log in $log)" >&2
        return 1
    fi
    # mmdebstrap's hook gets the root as $1.
    local hook="cp '$noop/sh' \"\$1/bin/sh\" && dpkg --root=\"\$1\" --force-depends --force-architecture \
--force-bad-path --no-triggers --unpack \"\$1\"/var/cache/apt/archives/*.deb; status=\$?; rm -f \"\$1/bin/sh\"; \
exit \$status"
    if ! curvanel_sysroot_mmdebstrap "$arch" "$prefix" --extract-hook="$hook" >>"$log" 2>&1; then
        cat "$log" >&2
        echo "could not assemble the $arch sysroot (log in $log)" >&2
        rm -rf "$noop"
        return 1
    fi
    rm -rf "$noop"
    # Links to absolute paths (such as libz.so to /lib/...) would lead out of
    # the sysroot into the build machine's own folders: they become relative.
    local link
    while IFS= read -r -d '' link; do
        ln -sfr "$prefix$(readlink "$link")" "$link" || return 1
    done < <(find "$prefix" -path "$prefix/dev" -prune -o -type l -lname '/*' -print0)
    # dpkg-shlibdeps asks the database which package holds a library by the
    # library's path, which here is under PREFIX: the lists of the packages'
    # files say so as well.
    sed -i "s|^/|$prefix/|" "$prefix"/var/lib/dpkg/info/*.list
}
