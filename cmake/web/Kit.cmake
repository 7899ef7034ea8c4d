# The web kit: what the dev component holds in the browser build. Beside the
# framework's libraries, headers and CMake package (cmake/Install.cmake), the
# SDL2, libpng and zlib this tree was built with, which have no package for
# emscripten anywhere else, GLM, and curvanel_add_page() with its page shell. Every
# path in it is relative to the kit's own folder, so the kit works wherever it
# is unpacked.
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/CurvanelConfig.cmake.in CurvanelConfig.cmake
                              INSTALL_DESTINATION ${curvanel_cmake_dir})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/CurvanelPage.cmake ${CMAKE_CURRENT_LIST_DIR}/page.html.in
        DESTINATION ${curvanel_cmake_dir} COMPONENT dev)

# SDL2's own installed package, whose files name each other relative to it.
get_filename_component(curvanel_sdl_prefix "${SDL2_DIR}/../../.." ABSOLUTE)
install(DIRECTORY ${curvanel_sdl_prefix}/include/SDL2 DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT dev)
install(DIRECTORY ${curvanel_sdl_prefix}/lib/cmake/SDL2 DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake COMPONENT dev)
install(FILES ${curvanel_sdl_prefix}/lib/libSDL2.a ${curvanel_sdl_prefix}/lib/libSDL2main.a
        DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev)
install(DIRECTORY ${curvanel_sdl_prefix}/share/licenses/ DESTINATION ${CMAKE_INSTALL_DATADIR}/licenses COMPONENT dev
        OPTIONAL)

# libpng and zlib as the tree found them; the kit's CMake package makes their
# targets itself (cmake/web/CurvanelConfig.cmake.in), under the names it gives
# them here.
foreach(pair "PNG_LIBRARY_RELEASE;libpng16.a" "ZLIB_LIBRARY_RELEASE;libz.a")
    list(GET pair 0 variable)
    list(GET pair 1 name)
    set(file ${${variable}})
    if(NOT file)
        string(REPLACE "_RELEASE" "" variable ${variable})
        set(file ${${variable}})
    endif()
    get_filename_component(file "${file}" REALPATH)
    install(FILES ${file} DESTINATION ${CMAKE_INSTALL_LIBDIR} RENAME ${name} COMPONENT dev)
endforeach()
foreach(header ${PNG_PNG_INCLUDE_DIR}/png.h ${PNG_PNG_INCLUDE_DIR}/pngconf.h ${PNG_PNG_INCLUDE_DIR}/pnglibconf.h
               ${ZLIB_INCLUDE_DIR}/zlib.h ${ZLIB_INCLUDE_DIR}/zconf.h)
    get_filename_component(header "${header}" REALPATH)
    install(FILES ${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT dev)
endforeach()

include(${PROJECT_SOURCE_DIR}/cmake/KitGlm.cmake)

# Their licences, as the Debian packages of the sources they were built from
# give them.
foreach(pair "libpng;libpng-dev" "zlib;zlib1g")
    list(GET pair 0 name)
    list(GET pair 1 package)
    find_file(CURVANEL_${name}_COPYRIGHT copyright PATHS /usr/share/doc/${package} NO_DEFAULT_PATH
              NO_CMAKE_FIND_ROOT_PATH DOC "The licence of the ${name} that the web kit carries")
    if(CURVANEL_${name}_COPYRIGHT)
        install(FILES ${CURVANEL_${name}_COPYRIGHT} DESTINATION ${CMAKE_INSTALL_DATADIR}/licenses/${name} COMPONENT dev)
    endif()
endforeach()

# The examples, to build as pages on the kit alone.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/curvanel-dev/examples
        COMPONENT dev FILES_MATCHING PATTERN "*.cpp" PATTERN "*.h" PATTERN "*.png" PATTERN "CMakeLists.txt")
