# The browser build of the unchanged program: index.html, one page holding the
# script and the WebAssembly module, made as a learner's program is made into
# a page (CurvanelPage.cmake). The SDL linked here carries
# sdl-swap-without-yield.patch (scripts/web.sh applies it), so a present does
# not yield once more through a zero-length timer that the browser stretches
# to some milliseconds.
include(${CMAKE_CURRENT_LIST_DIR}/CurvanelPage.cmake)
set_target_properties(curvanel PROPERTIES OUTPUT_NAME index)
curvanel_add_page(curvanel TITLE Curvanel TEXT "Curvanel draws the figure of eight x = cos θ, y = sin 2θ one white \
segment per frame, in software: its own array of pixels, an integer line rasteriser and a full texture upload every \
frame, here compiled to WebAssembly.")
