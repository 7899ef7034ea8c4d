#!/bin/sh
# under-qemu.sh gives the program on X11 SDL's software renderer on the X
# server's framebuffer, leaves a renderer a test named and every other display
# alone, and stays the process it was started as.
# usage: under-qemu-test.sh UNDER_QEMU_SH
set -u
wrapper=$1
failed=0
# shellcheck disable=SC2016
show='printf "%s|%s" "${SDL_RENDER_DRIVER-unset}" "${SDL_FRAMEBUFFER_ACCELERATION-unset}"'
# SDL_VIDEODRIVER, SDL_RENDER_DRIVER, SDL_FRAMEBUFFER_ACCELERATION as the test
# sets them ("-": unset), then what the program must see.
while read -r video render accel expected; do
    set --
    for pair in "SDL_VIDEODRIVER=$video" "SDL_RENDER_DRIVER=$render" "SDL_FRAMEBUFFER_ACCELERATION=$accel"; do
        case $pair in *=-) ;; *) set -- "$@" "$pair" ;; esac
    done
    got=$(env -i PATH="$PATH" "$@" sh "$wrapper" sh -c "$show")
    if [ "$got" != "$expected" ]; then
        echo "with SDL_VIDEODRIVER=$video SDL_RENDER_DRIVER=$render SDL_FRAMEBUFFER_ACCELERATION=$accel:" \
            "the program saw $got, not $expected"
        failed=1
    fi
done <<'CASES'
- - - software|0
x11 - - software|0
- opengl - opengl|0
x11 opengles2 - opengles2|0
- software 1 software|1
dummy - - unset|unset
wayland - - unset|unset
wayland opengl - opengl|unset
CASES

# exec: the pid the tests signal and measure is the program's.
out=$(mktemp)
sh "$wrapper" sh -c 'echo $$' >"$out" &
started=$!
wait
if [ "$(cat "$out")" != "$started" ]; then
    echo "the program ran as pid $(cat "$out"), not as the $started the wrapper was started as"
    failed=1
fi
rm -f "$out"
exit $failed
