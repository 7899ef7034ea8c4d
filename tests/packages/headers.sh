#!/usr/bin/env bash
# headers.sh SOURCE BUILD PREFIX: with the package installed as well, builds
# an example against the install PREFIX and checks, in the compiler's own
# list of what each file included, that every header of Curvanel came from
# the prefix and none from the package's /usr/include.
set -euo pipefail
source=$1 build=$2 prefix=$3
rm -rf "$build"
cmake -S "$source/fan" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$build" >/dev/null
mapfile -t used < <(find "$build" -name '*.o.d' -exec cat {} + | tr ' \\' '\n\n' | grep '/curvanel/' | sort -u)
if [ ${#used[@]} -eq 0 ]; then
    echo "the compiler listed no header of Curvanel"
    exit 1
fi
printf '%s\n' "${used[@]}"
if printf '%s\n' "${used[@]}" | grep -v "^$prefix/include/curvanel/"; then
    echo "these headers are not the prefix's"
    exit 1
fi
echo "every header of Curvanel came from $prefix"
