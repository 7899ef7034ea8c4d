#!/usr/bin/env bash
# Curvanel in the browser: the unchanged program compiled to WebAssembly with
# Debian's emscripten, on one self-contained page, build/web/index.html, and
# the web kit, the framework for pages of one's own, in build/web/kit/. The
# first run builds SDL (with the patch in cmake/web/) and zlib for emscripten
# from Debian's sources into the cache folder. `./scripts/test.sh web` also
# runs the page's tests in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
source scripts/prefixes.sh
curvanel_install "${CURVANEL_BUILD_PACKAGES[@]}" "${CURVANEL_WEB_PACKAGES[@]}"
curvanel_web_environment
cmake --preset web -DCURVANEL_TESTS=OFF >/dev/null
cmake --build --preset web --parallel "$(nproc)"
echo "build/web/index.html: $(stat -c %s build/web/index.html) bytes"
# The web kit, for programs of one's own as pages (docs/guide.md, "In the browser").
cpack --config build/web/CPackConfig.cmake -B build/web/kit >/dev/null
ls build/web/kit/*.zip
