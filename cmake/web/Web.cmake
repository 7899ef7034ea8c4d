# The browser build of the unchanged program: index.html, one page holding the
# script and the WebAssembly module, so it opens from file:// as well as from
# any static file server.
#
# ASYNCIFY lets the program keep its blocking loops: each SDL_Delay unwinds to
# the browser, which then gets to show the frame and run its event loop, and
# resumes the program 20 ms later. Without it the page never yields and nothing
# is drawn. The SDL linked here carries sdl-swap-without-yield.patch
# (scripts/web.sh applies it), so a present does not yield once more through a
# zero-length timer that the browser stretches to some milliseconds. EXIT_RUNTIME makes exit(1) after an error line end the program for
# good and report its status to the page. MINIFY_HTML is off because Debian's
# emscripten 3.1.6 calls its HTML minifier with a malformed command line.
set(curvanel_web_shell ${CMAKE_CURRENT_LIST_DIR}/shell.html)
set_target_properties(curvanel PROPERTIES OUTPUT_NAME index SUFFIX ".html")
target_link_options(curvanel PRIVATE
    -sASYNCIFY
    -sSINGLE_FILE
    -sEXIT_RUNTIME
    -sENVIRONMENT=web
    -sMINIFY_HTML=0
    "--shell-file=${curvanel_web_shell}")
set_property(TARGET curvanel APPEND PROPERTY LINK_DEPENDS ${curvanel_web_shell})
