#!/usr/bin/env bash
# Builds Curvanel and runs it. With a display it opens the window as usual,
# as a native Wayland client when there is a Wayland display and no X one.
# Without one it runs on a private virtual X display, saves a PNG of the
# finished figure, closes the window as a window manager would and reports
# the exit status.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
source scripts/xvfb.sh

headless=0
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    headless=1
fi
if [ $headless -eq 1 ]; then
    curvanel_install "${CURVANEL_BUILD_PACKAGES[@]}" "${CURVANEL_DISPLAY_PACKAGES[@]}"
else
    curvanel_install "${CURVANEL_BUILD_PACKAGES[@]}"
fi

build=build/release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target curvanel curvanel-xwin

if [ $headless -eq 0 ]; then
    # Wayland without XWayland: SDL's Wayland driver, unless one was chosen.
    if [ -z "${DISPLAY:-}" ]; then
        export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-wayland}"
    fi
    exec "$build/curvanel"
fi

shot="$build/curvanel.png"
curvanel_xvfb "$build/xvfb.log"
echo "no display: running on the virtual display $DISPLAY"

"$build/curvanel" &
program_pid=$!
# Waits until the figure is done (at least 7.2 s and a picture that has stopped
# changing), saves it, then sends the window WM_DELETE_WINDOW.
"$build/tests/curvanel-xwin" --title Curvanel --after 7200 --png "$shot" --close || kill "$program_pid"
status=0
wait "$program_pid" || status=$?
echo "curvanel exited with status $status"
exit $status
