#!/usr/bin/env bash
# Builds Curvanel and runs it. With a display it opens the window as usual.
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
if [ $headless -eq 1 ]; then
    curvanel_install "${CURVANEL_BUILD_PACKAGES[@]}" "${CURVANEL_DISPLAY_PACKAGES[@]}"
else
    curvanel_install "${CURVANEL_BUILD_PACKAGES[@]}"
fi

build=build/release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target curvanel curvanel-xwin

if [ $headless -eq 0 ]; then
    exec "$build/curvanel"
fi

shot="$build/curvanel.png"
display_file=$(mktemp)
# Xvfb reports each busy display it passes over; keep that out of the way.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset 3>"$display_file" 2>"$build/xvfb.log" &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null; rm -f "$display_file"' EXIT
for _ in $(seq 300); do
    [ -s "$display_file" ] && break
    sleep 0.1
done
if [ ! -s "$display_file" ]; then
    echo "Xvfb did not start:" >&2
    cat "$build/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$(head -n1 "$display_file")"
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
