#!/bin/sh
# Runs COMMAND (the emulator and the program) with the platform set up for
# the emulator, in a way that changes what the program's frames cost and not
# one SDL call it makes: on X11, unless the test named a renderer, SDL's
# software renderer drawing into the X server's own framebuffer. Under
# qemu-user a frame that Mesa's GL draws costs about 150 ms of CPU, nearly
# all of it the shaders' float arithmetic, which the emulator runs one
# element at a time through its soft-float helpers; a frame of the software
# renderer copied by the X library costs about 2 ms. SDL otherwise shows
# even the software renderer's frames through a GL texture, hence the second
# variable. SDL's Wayland driver has no framebuffer of its own: there every
# renderer draws through GL. exec keeps the process the program's, for the
# signal tests and the floods.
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
