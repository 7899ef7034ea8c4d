#!/usr/bin/env bash
# Cross-builds Curvanel for 64-bit Windows on Debian with mingw-w64 and packs
# the zips to hand out: build/windows/curvanel-<version>-windows-x86_64.zip,
# the program, and curvanel-dev-<version>-windows-x86_64.zip, the kit for
# programs built on the framework.
# SDL is cross-built once, from Debian's own source package, into the cache
# folder and reused. `./scripts/test.sh windows` also runs the Windows build's
# tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
source scripts/prefixes.sh
curvanel_install "${CURVANEL_WINDOWS_PACKAGES[@]}"
CURVANEL_WINDOWS_PREFIXES=$(curvanel_windows_prefixes)
export CURVANEL_WINDOWS_PREFIXES
cmake --preset windows -DCURVANEL_TESTS=OFF >/dev/null
cmake --build --preset windows --parallel "$(nproc)"
cpack --config build/windows/CPackConfig.cmake -B build/windows
cpack --config build/windows/CPackKitConfig.cmake -B build/windows
ls build/windows/*.zip
