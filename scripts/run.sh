#!/usr/bin/env bash
# Builds Curvanel and runs it. With a display it opens the window as usual,
# as a native Wayland client when there is a Wayland display and no X one.
# Without one it runs on a private virtual X display, saves a PNG of the
# finished figure, closes the window as a window manager would and reports
# the exit status.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

headless=0
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    headless=1
fi
# The release tree, which also builds the headless run's tools.
curvanel_install "${CURVANEL_BUILD_PACKAGES[@]}" "${CURVANEL_BENCH_PACKAGES[@]}"
[ $headless -eq 0 ] || curvanel_install "${CURVANEL_DISPLAY_PACKAGES[@]}"
build=build/release
[ -f "$build/CMakeCache.txt" ] || cmake --preset release >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target curvanel curvanel-xvfb curvanel-xwin >/dev/null

if [ $headless -eq 0 ]; then
    # Wayland without XWayland: SDL's Wayland driver, unless one was chosen.
    if [ -z "${DISPLAY:-}" ]; then
        export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-wayland}"
    fi
    exec "$build/curvanel"
fi

shot="$build/curvanel.png"
tools="$build/tests/e2e"
echo "no display: running on a private virtual X display"
# Waits until the figure is done (at least 7.2 s and a picture that has
# stopped changing), saves it, then sends the window WM_DELETE_WINDOW.
status=0
"$tools/curvanel-xvfb" bash -c '"$1" & program=$!
    "$2" --title Curvanel --after 7200 --png "$3" --close || kill "$program"
    wait "$program"' run "$build/curvanel" "$tools/curvanel-xwin" "$shot" || status=$?
echo "curvanel exited with status $status"
exit $status
