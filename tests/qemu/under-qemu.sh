#!/bin/sh
# Runs COMMAND (the emulator and the program) with the platform set up for
# the emulator, in a way that changes what the program's frames cost and not
# one SDL call it makes. Under qemu-user a frame that the target's own Mesa
# rasterizes costs about 150 ms of CPU, nearly all of it the shaders' float
# arithmetic, which the emulator runs one element at a time. On X11, unless
# the test named a renderer, SDL's software renderer draws into the X
# server's own framebuffer instead, about 2 ms a frame copied by the X
# library; SDL otherwise shows even the software renderer's frames through a
# GL texture, hence the second variable. Wayland has no such framebuffer:
# there the target's Mesa draws. exec keeps the process the program's, for
# the signals and the memory the tests measure.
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
exec "$@"
