#!/bin/sh
# Runs COMMAND (the emulator and the program) with the platform set up for
# the emulator, in a way that changes what the program's frames cost and not
# one SDL call it makes. Under qemu-user a frame that the target's own Mesa
# rasterizes costs about 150 ms of CPU, nearly all of it the shaders' float
# arithmetic, which the emulator runs one element at a time through its
# soft-float helpers. exec keeps the process the program's, for the signal
# tests and the floods.
#
# On X11, unless the test named a renderer: SDL's software renderer drawing
# into the X server's own framebuffer, about 2 ms a frame copied by the X
# library. SDL otherwise shows even the software renderer's frames through a
# GL texture, hence the second variable.
#
# Where the program draws through GL (on Wayland, where SDL has no
# framebuffer of its own and every renderer draws through GL, and on X11 for
# a test that named a GL renderer), unless the test named a Mesa driver:
# the target's Mesa runs its virgl driver (GALLIUM_DRIVER=virpipe), which
# sends the GL commands over a socket to a virgl_test_server of the build
# machine, where a native Mesa rasterizes them; the frames still come back
# through the target's EGL or GLX to the display, about 10 CPU-s a figure
# instead of 75. The driver knows only the socket
# /tmp/.virgl_test, so the program gets a /tmp of its own (in a mount
# namespace) that links every entry of the real one plus that socket: two
# programs at once each reach their own server.
if [ "${SDL_VIDEODRIVER:-x11}" = x11 ]; then
    if [ -z "${SDL_RENDER_DRIVER:-}" ]; then
        SDL_RENDER_DRIVER=software
        export SDL_RENDER_DRIVER
    fi
    if [ -z "${SDL_FRAMEBUFFER_ACCELERATION:-}" ]; then
        SDL_FRAMEBUFFER_ACCELERATION=0
        export SDL_FRAMEBUFFER_ACCELERATION
    fi
fi
case ${SDL_VIDEODRIVER:-x11}/${SDL_RENDER_DRIVER:-} in
wayland/* | x11/opengl*) gl=yes ;;
*) gl=no ;;
esac
if [ $gl = yes ] && [ -z "${GALLIUM_DRIVER:-}" ]; then
    if ! command -v virgl_test_server >/dev/null; then
        echo "under-qemu.sh: no virgl_test_server (Debian's virgl-server) to draw GL" >&2
        exit 1
    fi
    # Outside /tmp, which the program's own /tmp covers.
    dir=$(mktemp -d -p /dev/shm curvanel-gl.XXXXXX) || exit 1
    mkdir "$dir/real" "$dir/tmp"
    # A process for each connection: SDL may make its GL context anew.
    virgl_test_server --use-egl-surfaceless --socket-path="$dir/gl" </dev/null >/dev/null 2>&1 &
    server=$!
    while [ ! -S "$dir/gl" ] && kill -0 "$server" 2>/dev/null; do
        sleep 0.05
    done
    if [ ! -S "$dir/gl" ]; then
        echo "under-qemu.sh: virgl_test_server did not start" >&2
        rm -rf "$dir"
        exit 1
    fi
    # After the exec $$ is the program: once it has gone, so do its server
    # (if it never connected) and the folder.
    (
        while kill -0 $$ 2>/dev/null; do
            sleep 1
        done
        kill "$server" 2>/dev/null
        rm -rf "$dir"
    ) </dev/null >/dev/null 2>&1 &
    GALLIUM_DRIVER=virpipe
    export GALLIUM_DRIVER
    # An unprivileged user needs a user namespace to mount in.
    private=--mount
    [ "$(id -u)" = 0 ] || private="--mount --map-root-user"
    # shellcheck disable=SC2086,SC2016
    exec unshare $private sh -c '
        dir=$1
        shift
        mount --rbind /tmp "$dir/real" || exit 1
        for entry in "$dir"/real/* "$dir"/real/.[!.]* "$dir"/real/..?*; do
            if [ -e "$entry" ] || [ -L "$entry" ]; then
                ln -s "$entry" "$dir/tmp/${entry##*/}"
            fi
        done
        ln -s "$dir/gl" "$dir/tmp/.virgl_test"
        mount --bind "$dir/tmp" /tmp || exit 1
        exec "$@"' sh "$dir" "$@"
fi
exec "$@"
