# What `cmake --install` puts in place, in two components that become the two
# Debian packages: `program` (the program and what a desktop needs to list it)
# and `dev` (the core library, its headers and the CMake package that finds
# them, for programs built on the framework).
include(CMakePackageConfigHelpers)

# The application's one reverse-DNS name: the desktop entry's and the icon's
# file names, the AppStream ID and its launchable. The project owns no domain,
# and a name under somebody else's (a code host's, a person's) would claim what
# is not ours; example.org is reserved (RFC 2606) and can never belong to
# anyone, so the name cannot collide with a real owner's. Lower case, as
# AppStream asks. Should the project get a domain, this is the line to change
# (AppStream's <replaces> then carries the old name over).
set(CURVANEL_APP_ID "org.example.curvanel")
# AppStream wants screenshots as web addresses. The project has no web site, so
# by default the metainfo has none rather than an address that serves nothing;
# whoever publishes docs/figure.png can pass its address here.
set(CURVANEL_SCREENSHOT_URL "" CACHE STRING "Web address of docs/figure.png, for the AppStream metainfo")

if(WIN32)
    # What the Windows zip holds (cmake/Packaging.cmake): the exe, the one DLL
    # it needs beside it, and the README and the licence as text files with
    # Windows line ends.
    install(TARGETS curvanel RUNTIME DESTINATION . COMPONENT program)
    install(FILES $<TARGET_FILE:SDL2::SDL2> DESTINATION . COMPONENT program)
    foreach(pair "README.md;README.txt" "LICENSE;LICENSE.txt")
        list(GET pair 0 from)
        list(GET pair 1 to)
        file(READ ${PROJECT_SOURCE_DIR}/${from} text)
        string(REPLACE "\n" "\r\n" text "${text}")
        file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${to} "${text}")
        install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${to} DESTINATION . COMPONENT program)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${from})
    endforeach()
else()
    install(TARGETS curvanel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
endif()

# The library package finds SDL2 as an installed package; a build that makes
# its own SDL2 (one from source) has no library package. The browser's SDL2 is
# an installed package too, which the web kit carries (cmake/web/Kit.cmake).
if(NOT TARGET SDL2::SDL2)
    return()
endif()
get_target_property(curvanel_sdl_imported SDL2::SDL2 IMPORTED)
if(NOT curvanel_sdl_imported)
    return()
endif()

set(curvanel_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Curvanel)
set_target_properties(curvanel_core PROPERTIES EXPORT_NAME core)
set_target_properties(curvanel_check PROPERTIES EXPORT_NAME check)
# Installed, the headers sit under include/curvanel/, and programs include them
# as <curvanel/graphics/CScreen.h>: the one form that reads the same against
# any prefix, and, with the prefix's include folder ahead of the system's,
# never picks another installation's headers.
foreach(target curvanel_core curvanel_check)
    set_property(TARGET ${target} APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES
                 $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
endforeach()
if(CURVANEL_SANITIZE)
    # An instrumented library needs the sanitizer runtimes in whatever links
    # it; the Debian packages refuse such a build (cmake/Packaging.cmake).
    target_link_options(curvanel_core INTERFACE $<INSTALL_INTERFACE:-fsanitize=address,undefined>)
endif()
install(TARGETS curvanel_core curvanel_check EXPORT CurvanelTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        COMPONENT dev)
# The installed headers of each library, in the order the API reference's
# first page lists them; the reference is written from the same lists.
set(curvanel_core_headers graphics/CScreen.h graphics/CDepthBuffer.h graphics/CColor.h graphics/CImage.h
                          graphics/CInterpolant.h graphics/CPerspective.h graphics/CTexture.h graphics/CFont.h
                          graphics/CModel.h platform/CEvents.h platform/CViewport.h platform/CPointerEvent.h
                          platform/CQuitWatch.h platform/CPacer.h platform/CTimer.h platform/CSDL.h)
set(curvanel_check_headers check/CLineOracle.h check/CLineCheck.h check/CTriangleOracle.h check/CTriangleCheck.h
                           check/CDepthOracle.h check/CDepthCheck.h check/CInterpolationOracle.h
                           check/CInterpolationCheck.h
                           check/CCheckOutcome.h check/CCaseRun.h)
foreach(library core check)
    foreach(header IN LISTS curvanel_${library}_headers)
        get_filename_component(folder ${header} DIRECTORY)
        install(FILES ${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/curvanel/${folder} COMPONENT dev)
    endforeach()
endforeach()
install(EXPORT CurvanelTargets NAMESPACE Curvanel:: DESTINATION ${curvanel_cmake_dir} COMPONENT dev)
if(EMSCRIPTEN)
    include(cmake/web/Kit.cmake)
else()
    configure_package_config_file(cmake/CurvanelConfig.cmake.in CurvanelConfig.cmake
                                  INSTALL_DESTINATION ${curvanel_cmake_dir})
endif()
# 0.x: a new minor version may change the interface, so a program asks for
# the minor version it was written for and is given no other.
write_basic_package_version_file(CurvanelConfigVersion.cmake COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/CurvanelConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/CurvanelConfigVersion.cmake
        DESTINATION ${curvanel_cmake_dir} COMPONENT dev)

# What a learner starts from: on Linux in the package's documentation folder;
# in the Windows kit at its top, beside include/ and lib/, with the licence and
# the README, and what the kit needs from the libraries under the framework.
if(WIN32)
    set(curvanel_learner_docs docs)
    set(curvanel_learner_examples examples)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/README.txt ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt DESTINATION .
            COMPONENT dev)
    include(cmake/WindowsKit.cmake)
else()
    set(curvanel_learner_docs ${CMAKE_INSTALL_DATADIR}/doc/curvanel-dev)
    set(curvanel_learner_examples ${curvanel_learner_docs}/examples)
endif()
# The guide with its pictures, the examples' sources to copy and build with the
# pictures they read, and the API reference below.
install(FILES docs/guide.md DESTINATION ${curvanel_learner_docs} COMPONENT dev)
install(DIRECTORY docs/guide DESTINATION ${curvanel_learner_docs} COMPONENT dev
        FILES_MATCHING PATTERN "*.png")
install(DIRECTORY examples/ DESTINATION ${curvanel_learner_examples} COMPONENT dev
        FILES_MATCHING PATTERN "*.cpp" PATTERN "*.h" PATTERN "*.png" PATTERN "CMakeLists.txt")

# The API reference, written by Doxygen from the installed headers' own
# comments whenever one of them changes: a public declaration without a
# comment fails the build (cmake/packaging/apidoc/). Doxygen reads the headers
# from a copy laid out as installed, so that the pages name them as a program
# includes them. The packages need it; other trees make it when Doxygen is there.
find_package(Doxygen)
find_package(Python3 COMPONENTS Interpreter)
if(CURVANEL_PACKAGE_TESTS AND NOT (DOXYGEN_FOUND AND Python3_FOUND))
    message(FATAL_ERROR "the API reference in curvanel-dev needs Doxygen and Python 3 (Debian's doxygen, python3)")
endif()
if(DOXYGEN_FOUND AND Python3_FOUND)
    set(curvanel_api_dir ${CMAKE_CURRENT_SOURCE_DIR}/cmake/packaging/apidoc)
    set(curvanel_api_out ${CMAKE_CURRENT_BINARY_DIR}/apidoc)
    set(curvanel_api_staged ${curvanel_api_out}/include)
    set(curvanel_api_filter ${curvanel_api_dir}/filter.py)
    set(curvanel_api_main ${curvanel_api_out}/main.md)
    set(curvanel_api_main_text "# Curvanel ${PROJECT_VERSION} API reference\n\nA program links the CMake targets \
below (`find_package(Curvanel)`) and includes their headers as shown; [the classes](annotated.html) lists every \
class.\n")
    set(curvanel_staged_headers "")
    foreach(library core check)
        string(APPEND curvanel_api_main_text "\n## Curvanel::${library}\n\n")
        foreach(header IN LISTS curvanel_${library}_headers)
            set(staged ${curvanel_api_staged}/curvanel/${header})
            add_custom_command(OUTPUT ${staged} COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/${header}
                                                                           ${staged}
                               DEPENDS ${header})
            list(APPEND curvanel_staged_headers ${staged})
            string(APPEND curvanel_api_main_text "- `#include <curvanel/${header}>`\n")
        endforeach()
    endforeach()
    file(CONFIGURE OUTPUT ${curvanel_api_main} CONTENT "${curvanel_api_main_text}")
    # The staged copies by name: a header no longer installed may still lie in the folder.
    list(JOIN curvanel_staged_headers " " curvanel_api_input)
    string(APPEND curvanel_api_input " ${curvanel_api_main}")
    configure_file(${curvanel_api_dir}/Doxyfile.in ${curvanel_api_out}/Doxyfile @ONLY)
    set(curvanel_api ${curvanel_api_out}/api)
    add_custom_command(OUTPUT ${curvanel_api}/index.html
                       COMMAND ${CMAKE_COMMAND} -E rm -rf ${curvanel_api}
                       COMMAND Doxygen::doxygen ${curvanel_api_out}/Doxyfile
                       COMMAND ${CMAKE_COMMAND} -DLOG=${curvanel_api_out}/warnings.txt -P ${curvanel_api_dir}/Warnings.cmake
                       DEPENDS ${curvanel_staged_headers} ${curvanel_api_out}/Doxyfile ${curvanel_api_main}
                               ${curvanel_api_filter} ${curvanel_api_dir}/header.html ${curvanel_api_dir}/footer.html
                               ${curvanel_api_dir}/Warnings.cmake
                       WORKING_DIRECTORY ${curvanel_api_out}
                       COMMENT "Writing the API reference from the headers' comments")
    add_custom_target(curvanel_api_reference ALL DEPENDS ${curvanel_api}/index.html)
    # The pages, their style sheet and pictures; no script, which they do not use.
    install(DIRECTORY ${curvanel_api} DESTINATION ${curvanel_learner_docs} COMPONENT dev
            FILES_MATCHING PATTERN "*.html" PATTERN "*.css" PATTERN "*.png")
endif()

# The desktop entry, icon, metainfo, manual page and package documentation
# are for Linux desktops, and the icon is drawn by a program of this build, so
# a cross build leaves them out, unless it is for Linux with an emulator to
# run that program (the ARM builds).
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux" OR (CMAKE_CROSSCOMPILING AND NOT CURVANEL_SYSROOT))
    return()
endif()

# The icon is drawn from the curve's own samples when the project is built.
set(curvanel_icon ${CMAKE_CURRENT_BINARY_DIR}/${CURVANEL_APP_ID}.svg)
add_executable(curvanel-icon cmake/packaging/icon.cpp)
target_link_libraries(curvanel-icon PRIVATE curvanel_app)
add_custom_command(OUTPUT ${curvanel_icon} COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} curvanel-icon ${curvanel_icon}
                   DEPENDS curvanel-icon
                   COMMENT "Drawing the icon from the curve")

set(curvanel_desktop ${CMAKE_CURRENT_BINARY_DIR}/${CURVANEL_APP_ID}.desktop)
set(curvanel_metainfo ${CMAKE_CURRENT_BINARY_DIR}/${CURVANEL_APP_ID}.metainfo.xml)
configure_file(cmake/packaging/curvanel.desktop.in ${curvanel_desktop} @ONLY)
include(cmake/packaging/Metainfo.cmake)
curvanel_metainfo(${curvanel_metainfo} "${CURVANEL_SCREENSHOT_URL}")

configure_file(cmake/packaging/curvanel.1.in curvanel.1 @ONLY)
# The changelog is history, written by hand: its newest entry must be this version.
file(STRINGS cmake/packaging/changelog curvanel_newest LIMIT_COUNT 1)
if(NOT curvanel_newest MATCHES "^curvanel \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "cmake/packaging/changelog has no entry for ${PROJECT_VERSION} at its top")
endif()

# Debian wants manual pages and changelogs compressed at the highest level,
# with no time stamp in the header.
set(curvanel_gzipped)
foreach(source ${CMAKE_CURRENT_BINARY_DIR}/curvanel.1 ${CMAKE_CURRENT_SOURCE_DIR}/cmake/packaging/changelog)
    get_filename_component(name ${source} NAME)
    set(gzipped ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
    add_custom_command(OUTPUT ${gzipped} COMMAND gzip -9nc ${source} > ${gzipped} DEPENDS ${source})
    list(APPEND curvanel_gzipped ${gzipped})
endforeach()
add_custom_target(curvanel_desktop_files ALL DEPENDS ${curvanel_icon} ${curvanel_gzipped})

install(FILES ${curvanel_desktop} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT program)
install(FILES ${curvanel_metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT program)
install(FILES ${curvanel_icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT program)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/curvanel.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT program)
# Each package carries the licence and the history in its documentation folder.
foreach(pair "program;curvanel" "dev;curvanel-dev")
    list(GET pair 0 component)
    list(GET pair 1 package)
    install(FILES cmake/packaging/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endforeach()

