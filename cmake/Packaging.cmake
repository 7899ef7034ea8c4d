# What `cpack` makes: for Windows, the zip of the `program` component; for the
# browser, the web kit's zip; on Linux, the Debian packages.
set(CPACK_PACKAGE_NAME curvanel)
set(CPACK_PACKAGE_VENDOR "the Curvanel developers")
if(WIN32)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
    set(CPACK_COMPONENTS_ALL program)
    # One folder, named as the zip, holds it all.
    set(CPACK_PACKAGE_FILE_NAME curvanel-${PROJECT_VERSION}-windows-x86_64)
    set(CPACK_ARCHIVE_PROGRAM_FILE_NAME ${CPACK_PACKAGE_FILE_NAME})
    set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
    include(CPack)
    # The kit, the zip of the `dev` component, has a configuration of its own
    # (`cpack --config CPackKitConfig.cmake`): CPack names the folder in every
    # component's zip after the package, and the kit's folder must be named
    # as its zip, so that it unpacks beside the program's.
    file(WRITE ${PROJECT_BINARY_DIR}/CPackKitConfig.cmake
         "include(\"${PROJECT_BINARY_DIR}/CPackConfig.cmake\")
set(CPACK_COMPONENTS_ALL dev)
set(CPACK_PACKAGE_FILE_NAME curvanel-dev-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_ARCHIVE_DEV_FILE_NAME \${CPACK_PACKAGE_FILE_NAME})
")
    return()
endif()

# The web kit (cmake/web/Kit.cmake): the `dev` component of the browser build,
# one folder in a zip named as the folder.
if(EMSCRIPTEN)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
    set(CPACK_COMPONENTS_ALL dev)
    set(CPACK_PACKAGE_FILE_NAME curvanel-dev-${PROJECT_VERSION}-web)
    set(CPACK_ARCHIVE_DEV_FILE_NAME ${CPACK_PACKAGE_FILE_NAME})
    set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
    include(CPack)
    return()
endif()

# The Debian packages, through CPack's DEB generator: `cpack` in a Release
# build configured with CMAKE_INSTALL_PREFIX=/usr writes
# curvanel_<version>_<arch>.deb (the `program` component) and
# curvanel-dev_<version>_<arch>.deb (the `dev` component). The packages
# preset makes that build, and its tests check what comes out.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux" OR (CMAKE_CROSSCOMPILING AND NOT CURVANEL_SYSROOT))
    return()
endif()

set(CPACK_GENERATOR DEB)
# The project has no mail domain either; the address sits under the same
# reserved domain as the application's ID.
set(CURVANEL_MAINTAINER "the Curvanel developers <curvanel@example.org>"
    CACHE STRING "Maintainer field of the Debian packages")
set(CPACK_PACKAGE_CONTACT "${CURVANEL_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CURVANEL_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SOURCE curvanel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program dev)
# Stripped as Debian strips: see cmake/DebStrip.cmake.
set(CPACK_CURVANEL_STRIP "${CMAKE_STRIP}")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/DebStrip.cmake)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME curvanel)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PROGRAM_DESCRIPTION "figure of eight drawn in software, one segment per frame
Curvanel opens a 640x480 window and draws the curve x = cos t, y = sin 2t,
one white segment per frame, into its own array of pixels with an integer
line rasteriser, uploading the whole array to the screen every frame. The
finished figure stays until the window is closed.
.
It is a small program for learning software rendering; the framework it is
built on is in the curvanel-dev package.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME curvanel-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
# GLM is none of the library's: the camera example among the sources the
# package ships for a learner to build needs it.
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "libsdl2-dev, libpng-dev, libglm-dev")
set(CPACK_DEBIAN_DEV_DESCRIPTION "software rendering framework under the Curvanel program
A static C++17 library with its headers and a CMake package: a window with a
CPU-side array of ARGB pixels that is uploaded whole on every present, a line
rasteriser that clips exactly for any integer end points, a facade over the
SDL2 calls it makes, and a millisecond timer.
.
Programs find it with find_package(Curvanel) and link Curvanel::core.")

# An instrumented build needs the sanitizer runtimes in every program that
# links its library; no package may carry one.
if(CURVANEL_SANITIZE OR CURVANEL_FUZZ)
    set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/CPackRefuse.cmake)
    file(WRITE ${CPACK_PROJECT_CONFIG_FILE}
         "message(FATAL_ERROR \"this build has sanitizers on; package a Release build with CURVANEL_SANITIZE=OFF\")\n")
elseif(CURVANEL_SYSROOT)
    # Packages for the cross build's target, their dependencies from the
    # target's own libraries: dpkg-shlibdeps looks them up in the sysroot and
    # in the sysroot's dpkg database, which holds their packages' shlibs and
    # symbols files.
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${CURVANEL_DEB_ARCH})
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CURVANEL_SYSROOT}/usr/lib/${CURVANEL_CROSS_TRIPLET}
                                                    ${CURVANEL_SYSROOT}/lib/${CURVANEL_CROSS_TRIPLET})
    set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/CPackCross.cmake)
    file(WRITE ${CPACK_PROJECT_CONFIG_FILE}
         "set(SHLIBDEPS_EXECUTABLE dpkg-shlibdeps --admindir=${CURVANEL_SYSROOT}/var/lib/dpkg)\n")
endif()

include(CPack)
