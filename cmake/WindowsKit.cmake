# What the Windows kit (the `dev` component's zip) holds besides the
# framework itself: everything a program built on it needs from SDL2, libpng,
# zlib and GLM, so that a learner's machine needs a compiler and CMake and
# nothing else. Each goes where its own CMake package or CMake's module looks
# for it under the kit's folder, named in CMAKE_PREFIX_PATH:
#   include/           SDL2/, png.h and friends, zlib.h, glm/
#   lib/               libSDL2.dll.a, libSDL2main.a, libpng16.a, libz.a
#   lib/cmake/SDL2/    SDL2's package, which finds its files from its own place
#   share/cmake/glm/   GLM's package, the same way
#   bin/SDL2.dll       what the programs load
#   share/licenses/    the licence of each
# Only SDL2's and GLM's package files are taken over; the other files SDL's
# install holds (sdl2-config, pkg-config files) name the folder it was built
# in, which is no folder of the learner's.

get_filename_component(curvanel_sdl_prefix "${SDL2_DIR}/../../.." ABSOLUTE)
install(DIRECTORY ${curvanel_sdl_prefix}/include/SDL2 DESTINATION include COMPONENT dev)
install(DIRECTORY ${curvanel_sdl_prefix}/lib/cmake/SDL2 DESTINATION lib/cmake COMPONENT dev)
install(FILES ${curvanel_sdl_prefix}/lib/libSDL2.dll.a ${curvanel_sdl_prefix}/lib/libSDL2main.a DESTINATION lib
        COMPONENT dev)
install(FILES $<TARGET_FILE:SDL2::SDL2> DESTINATION bin COMPONENT dev)
install(FILES ${curvanel_sdl_prefix}/share/licenses/SDL2/LICENSE.txt DESTINATION share/licenses/SDL2 COMPONENT dev)

# libpng and zlib are static libraries, linked into each program. A zip holds
# no symbolic links, so each goes in as the file it names.
foreach(pair "PNG_LIBRARY;libpng16.a" "ZLIB_LIBRARY;libz.a")
    list(GET pair 0 variable)
    list(GET pair 1 name)
    file(REAL_PATH "${${variable}}" library)
    install(FILES ${library} DESTINATION lib RENAME ${name} COMPONENT dev)
endforeach()
install(FILES ${PNG_PNG_INCLUDE_DIR}/png.h ${PNG_PNG_INCLUDE_DIR}/pngconf.h ${PNG_PNG_INCLUDE_DIR}/pnglibconf.h
              ${ZLIB_INCLUDE_DIR}/zlib.h ${ZLIB_INCLUDE_DIR}/zconf.h DESTINATION include COMPONENT dev)

include(${CMAKE_CURRENT_LIST_DIR}/KitGlm.cmake)

# Debian's copyright files of the libraries the kit was made from.
set(CURVANEL_DEBIAN_DOC "/usr/share/doc" CACHE PATH "Where Debian's packages keep their copyright files")
foreach(pair "libpng;libpng-dev" "zlib;libz-mingw-w64-dev")
    list(GET pair 0 name)
    list(GET pair 1 package)
    install(FILES ${CURVANEL_DEBIAN_DOC}/${package}/copyright DESTINATION share/licenses/${name} COMPONENT dev)
endforeach()
