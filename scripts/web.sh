#!/usr/bin/env bash
# Curvanel in the browser: the unchanged program compiled to WebAssembly with
# Debian's emscripten, on one self-contained page, build/web/index.html.
#
#   ./scripts/web.sh        installs what is missing, builds SDL for emscripten
#                           into the cache folder (once), then the page
#   ./scripts/web.sh test   the same, then the picture tool and the page's
#                           tests in headless Chromium (CHROMIUM names another
#                           browser binary than chromium on PATH)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
source scripts/sdl-source.sh

mode=${1:-build}
case $mode in
build) curvanel_install "${CURVANEL_BUILD_PACKAGES[@]}" "${CURVANEL_WEB_PACKAGES[@]}" ;;
test) curvanel_install "${CURVANEL_BUILD_PACKAGES[@]}" "${CURVANEL_WEB_PACKAGES[@]}" "${CURVANEL_BROWSER_PACKAGES[@]}" ;;
*)
    echo "usage: $0 [test]" >&2
    exit 2
    ;;
esac

jobs=$(nproc)
# Debian's emscripten runs its JavaScript passes with /usr/bin/node, which has
# to find Debian's acorn even when that node is not Debian's own build.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
mkdir -p build

# SDL for emscripten with the patches in cmake/web, built once per SDL
# version, emscripten version and patch content, which the folder's name holds:
# a build with other patches, or none, never shares its folder.
sdl_version=$(curvanel_sdl_version)
emscripten_version=$(emcc -dumpversion)
sdl_patches=(cmake/web/sdl-*.patch)
sdl_patch_hash=$(cat "${sdl_patches[@]}" | sha256sum | cut -c1-64)
sdl_prefix="$(curvanel_cache_dir)/web/SDL2-$sdl_version-emscripten-$emscripten_version-patched-${sdl_patch_hash:0:12}"
build_sdl() {
    local sdl_source sdl_build=build/web-sdl patch
    sdl_source=$(curvanel_sdl_source) || return 1
    echo "== SDL $sdl_version for emscripten $emscripten_version (once; about 5 minutes of configure checks)"
    # The unpacked source in the cache stays as Debian ships it; the patches go
    # on a copy.
    rm -rf "$sdl_build"
    mkdir -p "$sdl_build"
    cp -a "$sdl_source" "$sdl_build/source"
    for patch in "${sdl_patches[@]}"; do
        patch -p1 --forward --batch --quiet -d "$sdl_build/source" <"$patch" || {
            echo "$patch does not apply to SDL $sdl_version"
            return 1
        }
    done
    {
        emcmake cmake -S "$sdl_build/source" -B "$sdl_build/build" -DCMAKE_BUILD_TYPE=Release -DSDL_SHARED=OFF \
            -DSDL_STATIC=ON -DSDL_TEST=OFF -DCMAKE_INSTALL_PREFIX="$sdl_prefix" &&
            cmake --build "$sdl_build/build" --parallel "$jobs" &&
            cmake --install "$sdl_build/build"
    } >build/web-sdl.log 2>&1 ||
        {
            tail -n 40 build/web-sdl.log
            echo "SDL's build for emscripten failed (log in build/web-sdl.log)"
            return 1
        }
    rm -rf "$sdl_build"
}
curvanel_cached "$sdl_prefix" "$sdl_patch_hash" build_sdl

# zlib for emscripten, which the framework's PNG files need; the same version
# as the installed zlib1g-dev, from Debian's source. Its fifteen sources build
# in seconds with no configure step.
zlib_version=$(curvanel_upstream_version zlib1g-dev)
zlib_prefix="$(curvanel_cache_dir)/web/zlib-$zlib_version-emscripten-$emscripten_version"
build_zlib() {
    local zlib_source zlib_build=build/web-zlib
    zlib_source=$(curvanel_debian_source zlib1g-dev "zlib-$zlib_version") || return 1
    echo "== zlib $zlib_version for emscripten $emscripten_version (once)"
    rm -rf "$zlib_build"
    mkdir -p "$zlib_build" "$zlib_prefix/lib" "$zlib_prefix/include"
    local file
    for file in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees \
        uncompr zutil; do
        emcc -O2 -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$zlib_source/$file.c" -o "$zlib_build/$file.o" || return 1
    done
    emar rcs "$zlib_prefix/lib/libz.a" "$zlib_build"/*.o &&
        cp "$zlib_source/zlib.h" "$zlib_source/zconf.h" "$zlib_prefix/include/" &&
        rm -rf "$zlib_build"
}
curvanel_cached "$zlib_prefix" "" build_zlib

echo "== page"
emcmake cmake -S . -B build/web-build -DCMAKE_BUILD_TYPE=Release -DCURVANEL_TESTS=OFF -DCURVANEL_WERROR=ON \
    -DSDL2_DIR="$sdl_prefix/lib/cmake/SDL2" -DZLIB_INCLUDE_DIR="$zlib_prefix/include" \
    -DZLIB_LIBRARY="$zlib_prefix/lib/libz.a" >build/web-build.log 2>&1 ||
    {
        cat build/web-build.log
        exit 1
    }
cmake --build build/web-build --parallel "$jobs"
mkdir -p build/web
cp build/web-build/index.html build/web/index.html
echo "build/web/index.html: $(stat -c %s build/web/index.html) bytes"

if [ "$mode" = test ]; then
    echo "== browser tests"
    # The picture tool of the other end-to-end tests, built for this machine.
    cmake -S . -B build/web-tests/tools -DCMAKE_BUILD_TYPE=Release -DCURVANEL_WERROR=ON >/dev/null
    cmake --build build/web-tests/tools --parallel "$jobs" --target curvanel-picture
    rm -f build/web-tests/*.png build/web-tests/*.log
    CURVANEL_WEB_PAGE=build/web/index.html CURVANEL_PICTURE=build/web-tests/tools/tests/curvanel-picture \
        CURVANEL_WEB_OUT=build/web-tests node --test tests/web/page.test.js
fi
