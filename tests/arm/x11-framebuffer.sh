#!/bin/sh
# Runs COMMAND (the emulator and the program) with SDL's software renderer
# drawing into the X server's own framebuffer, unless the test named a
# renderer or the display is not X11. Under qemu-user a frame that Mesa's GL
# draws costs about 150 ms of CPU, nearly all of it the shaders' float
# arithmetic, which the emulator runs through helper calls one element at a
# time; a frame of the software renderer copied by the X library costs about
# 2 ms. SDL's own software renderer otherwise shows its frames through a GL
# texture, hence the second variable. The program's SDL calls are the same
# either way. exec keeps the process the program's, for the signal tests.
if [ -z "${SDL_RENDER_DRIVER:-}" ] && [ "${SDL_VIDEODRIVER:-x11}" = x11 ]; then
    SDL_RENDER_DRIVER=software
    export SDL_RENDER_DRIVER
fi
if [ "${SDL_VIDEODRIVER:-x11}" = x11 ] && [ -z "${SDL_FRAMEBUFFER_ACCELERATION:-}" ]; then
    SDL_FRAMEBUFFER_ACCELERATION=0
    export SDL_FRAMEBUFFER_ACCELERATION
fi
exec "$@"
