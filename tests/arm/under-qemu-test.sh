#!/bin/sh
# under-qemu.sh leaves a renderer a test named alone, touches nothing on
# Wayland, and stays the process it was started as.
# usage: under-qemu-test.sh UNDER_QEMU_SH
set -u
wrapper=$1
failed=0
show='printf "%s|%s" "${SDL_RENDER_DRIVER-unset}" "${SDL_FRAMEBUFFER_ACCELERATION-unset}"'
# SDL_VIDEODRIVER, SDL_RENDER_DRIVER, SDL_FRAMEBUFFER_ACCELERATION as the
# test sets them ("-": unset), then what the program must see.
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
- opengles2 - opengles2|0
- software 1 software|1
wayland - - unset|unset
wayland opengl - opengl|unset
CASES

# exec: the pid the test signals and measures is the program's.
out=$(mktemp -d)
sh "$wrapper" sh -c 'echo $$' >"$out/pid" &
started=$!
wait
if [ "$(cat "$out/pid")" != "$started" ]; then
    echo "the program ran as pid $(cat "$out/pid"), not as the $started the wrapper was started as"
    failed=1
fi
rm -rf "$out"
exit $failed
