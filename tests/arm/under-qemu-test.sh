#!/bin/sh
# under-qemu.sh leaves a driver a test named alone, gives a program that
# draws through GL its own GL server behind the socket path the target's Mesa knows
# while it still sees the rest of /tmp, cleans up after it, and stays the
# process it was started as.
# usage: under-qemu-test.sh UNDER_QEMU_SH
set -u
wrapper=$1
failed=0
# A file of the real /tmp the program must still reach.
mine=$(mktemp -d /tmp/under-qemu-test.XXXXXX)
: >"$mine/seen"
# shellcheck disable=SC2016
show='printf "%s|%s|%s|%s|%s" "${SDL_RENDER_DRIVER-unset}" "${SDL_FRAMEBUFFER_ACCELERATION-unset}" \
    "${GALLIUM_DRIVER-unset}" "$(if [ -S /tmp/.virgl_test ]; then echo socket; else echo none; fi)" \
    "$(if [ -e "$0/seen" ]; then echo tmp; else echo no-tmp; fi)"'
# SDL_VIDEODRIVER, SDL_RENDER_DRIVER, SDL_FRAMEBUFFER_ACCELERATION,
# GALLIUM_DRIVER as the test sets them ("-": unset), then what the program
# must see, the last two: whether /tmp/.virgl_test is a socket, and whether
# the real /tmp is there.
while read -r video render accel gallium expected; do
    set --
    for pair in "SDL_VIDEODRIVER=$video" "SDL_RENDER_DRIVER=$render" "SDL_FRAMEBUFFER_ACCELERATION=$accel" \
        "GALLIUM_DRIVER=$gallium"; do
        case $pair in *=-) ;; *) set -- "$@" "$pair" ;; esac
    done
    got=$(env -i PATH="$PATH" "$@" sh "$wrapper" sh -c "$show" "$mine")
    if [ "$got" != "$expected" ]; then
        echo "with SDL_VIDEODRIVER=$video SDL_RENDER_DRIVER=$render SDL_FRAMEBUFFER_ACCELERATION=$accel" \
            "GALLIUM_DRIVER=$gallium: the program saw $got, not $expected"
        failed=1
    fi
done <<'CASES'
- - - - software|0|unset|none|tmp
x11 - - - software|0|unset|none|tmp
- opengl - - opengl|0|virpipe|socket|tmp
x11 opengles2 - - opengles2|0|virpipe|socket|tmp
x11 opengl - llvmpipe opengl|0|llvmpipe|none|tmp
- software 1 - software|1|unset|none|tmp
dummy - - - unset|unset|unset|none|tmp
wayland - - - unset|unset|virpipe|socket|tmp
wayland opengl - - opengl|unset|virpipe|socket|tmp
wayland - - llvmpipe unset|unset|llvmpipe|none|tmp
CASES

# exec: the pid the test signals and measures is the program's; once it has
# gone, so have its GL server and folder.
for video in x11 wayland; do
    SDL_VIDEODRIVER=$video sh "$wrapper" sh -c 'echo $$; readlink /tmp/.virgl_test' >"$mine/pid" &
    started=$!
    wait
    if [ "$(head -n 1 "$mine/pid")" != "$started" ]; then
        echo "on $video the program ran as pid $(head -n 1 "$mine/pid"), not as the $started the wrapper was started as"
        failed=1
    fi
    socket=$(sed -n 2p "$mine/pid")
    if [ -n "$socket" ]; then
        folder=${socket%/*}
        left() { [ -e "$folder" ] || pgrep -f -- "$folder/" >/dev/null; }
        tries=0
        while left && [ $tries -lt 50 ]; do
            sleep 0.1
            tries=$((tries + 1))
        done
        if left; then
            echo "$folder or its GL server outlived the program on $video"
            failed=1
        fi
    fi
done
rm -rf "$mine"
exit $failed
