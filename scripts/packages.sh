#!/usr/bin/env bash
# Builds the Debian packages curvanel and curvanel-dev into build/packages/debs/,
# from a Release build of their own with Debian's hardening flags (never a
# sanitizer build). `./scripts/test.sh packages` also checks them: lint,
# install, the end-to-end suite on the installed program, purge.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
curvanel_install "${CURVANEL_BUILD_PACKAGES[@]}" "${CURVANEL_PACKAGING_PACKAGES[@]}"
curvanel_deb_flags
cmake --preset packages -DCURVANEL_PACKAGE_TESTS=OFF >/dev/null
cmake --build --preset packages --parallel "$(nproc)"
cpack --config build/packages/CPackConfig.cmake -B build/packages/debs
ls build/packages/debs/*.deb
