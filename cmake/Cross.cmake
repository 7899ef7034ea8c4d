# A cross preset names the platform it builds for in CURVANEL_CROSS. Without
# its toolchain CMake would quietly configure a build for this machine, and
# without the emulator its tests could not run: either stops the configure
# here, saying what is missing.
set(CURVANEL_CROSS "" CACHE STRING "The platform a cross preset builds for (windows, web); empty for this machine")
if(CURVANEL_CROSS STREQUAL "")
    return()
elseif(CURVANEL_CROSS STREQUAL "windows")
    set(curvanel_toolchain_in_use WIN32 AND CMAKE_CROSSCOMPILING)
    set(curvanel_toolchain "the mingw-w64 toolchain (cmake/mingw-w64-x86_64.cmake, Debian's g++-mingw-w64-x86-64-posix)")
    # The Wine wrapper (tests/support/CWine) runs wine from PATH.
    set(curvanel_emulator wine)
    set(curvanel_emulator_package "Debian's wine and wine64")
elseif(CURVANEL_CROSS STREQUAL "web")
    set(curvanel_toolchain_in_use EMSCRIPTEN)
    set(curvanel_toolchain "emscripten's toolchain file, named by CURVANEL_EMSCRIPTEN_TOOLCHAIN (Debian's emscripten; \
scripts/test.sh web sets it)")
    # Emscripten's toolchain file makes node the emulator when it finds one.
    set(curvanel_emulator node)
    if(CMAKE_CROSSCOMPILING_EMULATOR)
        set(curvanel_emulator ${CMAKE_CROSSCOMPILING_EMULATOR})
    endif()
    set(curvanel_emulator_package "Debian's nodejs")
else()
    message(FATAL_ERROR "CURVANEL_CROSS is '${CURVANEL_CROSS}'; the cross builds are windows and web")
endif()

if(NOT (${curvanel_toolchain_in_use}))
    message(FATAL_ERROR "the ${CURVANEL_CROSS} build needs ${curvanel_toolchain}, and it is not in use "
                        "(CMAKE_TOOLCHAIN_FILE is '${CMAKE_TOOLCHAIN_FILE}'): this would be a build for this machine")
endif()
if(CURVANEL_TESTS)
    list(GET curvanel_emulator 0 curvanel_emulator_program)
    find_program(curvanel_emulator_found ${curvanel_emulator_program} NO_CACHE NO_CMAKE_FIND_ROOT_PATH)
    if(NOT curvanel_emulator_found)
        message(FATAL_ERROR "the ${CURVANEL_CROSS} build's tests run under an emulator, and "
                            "'${curvanel_emulator_program}' is not found: install ${curvanel_emulator_package}, "
                            "or configure with -DCURVANEL_TESTS=OFF")
    endif()
endif()
