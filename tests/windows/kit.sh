#!/usr/bin/env bash
# kit.sh KIT TOOLCHAIN SOURCE BUILD: builds the CMake project SOURCE into
# BUILD with the mingw-w64 TOOLCHAIN file on the unpacked Windows kit KIT
# alone, warnings as errors, and checks that every package and library it
# found lies in the kit. With SOURCE empty it only checks BUILD, a build on
# the kit made already (the examples').
set -euo pipefail
kit=$1 toolchain=$2 source=$3 build=$4
if [ -n "$source" ]; then
    rm -rf "$build"
    cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_PREFIX_PATH="$kit" -DCMAKE_FIND_USE_CMAKE_SYSTEM_PATH=OFF \
        -DCMAKE_CXX_FLAGS="-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Werror"
    cmake --build "$build" --parallel
fi
status=0
found=$(grep -E '^(Curvanel_DIR|SDL2_DIR|glm_DIR|PNG_LIBRARY_RELEASE|PNG_PNG_INCLUDE_DIR|ZLIB_LIBRARY_RELEASE|ZLIB_INCLUDE_DIR):' \
    "$build/CMakeCache.txt")
while IFS= read -r line; do
    case ${line#*=} in
    "$kit" | "$kit"/*) ;;
    *)
        echo "found outside the kit: $line"
        status=1
        ;;
    esac
done <<<"$found"
[ -n "$found" ] || { echo "nothing found in $build/CMakeCache.txt"; exit 1; }
exit $status
