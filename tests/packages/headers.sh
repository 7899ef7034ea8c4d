#!/usr/bin/env bash
# headers.sh SOURCE BUILD PREFIX: with the package installed as well, builds
# an example against the install PREFIX and checks, in the compiler's own
# list of what each file included, that every header of Curvanel came from
# the prefix and none from the package's /usr/include.
#
# A header of Curvanel is known by its path inside the include folder
# (graphics/CScreen.h), whatever folder holds it: the path of the checkout or
# of the build, often named curvanel too, tells nothing.
set -euo pipefail
source=$1 build=$2 prefix=$(realpath -s -m "$3")
ours=$prefix/include/curvanel
rm -rf "$build"
cmake -S "$source/fan" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$build" >/dev/null
mapfile -t headers < <(cd "$ours" && find . -type f -name '*.h' | sed 's|^\./||' | sort)
if [ ${#headers[@]} -eq 0 ]; then
    echo "$ours holds no header"
    exit 1
fi
# Every file the compiler read, each path as written without its . and ..
mapfile -t read < <(find "$build" -name '*.o.d' -exec cat {} + | tr ' \\' '\n\n' | grep -v -e '^$' -e ':$' |
    xargs realpath -s -m | sort -u)
used=()
for file in "${read[@]}"; do
    for header in "${headers[@]}"; do
        if [[ $file == */"$header" ]]; then
            used+=("$file")
            break
        fi
    done
done
if [ ${#used[@]} -eq 0 ]; then
    echo "the compiler listed no header of Curvanel"
    exit 1
fi
printf '%s\n' "${used[@]}"
if printf '%s\n' "${used[@]}" | grep -v "^$ours/"; then
    echo "these headers are not the prefix's"
    exit 1
fi
echo "every header of Curvanel came from $prefix"
