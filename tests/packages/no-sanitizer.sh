#!/usr/bin/env bash
# no-sanitizer.sh FILE...: fails when an ELF file or archive carries what an
# instrumented build leaves: a sanitizer runtime among its needed libraries,
# or references to a sanitizer's entry points.
set -euo pipefail
for file in "$@"; do
    if readelf -d "$file" 2>/dev/null | grep -Ei 'NEEDED.*(asan|ubsan)'; then
        echo "$file needs a sanitizer runtime"
        exit 1
    fi
    if { nm -A "$file" 2>/dev/null; nm -D "$file" 2>/dev/null; } | grep -E '__(asan|ubsan)_' | head -n 5 | grep .; then
        echo "$file refers to sanitizer entry points"
        exit 1
    fi
    echo "$file: no sanitizer"
done
