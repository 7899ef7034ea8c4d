# cmake -DCPACK=... -DCONFIG=... -DOUT=... -DNAME=... -DFORBIDDEN=... -P Kit.cmake:
# packs the web kit with CPack into OUT, checks that the zip is NAME.zip and
# holds the one folder NAME with the framework's CMake package, and that no
# file in it names any of the FORBIDDEN folders ('|'-separated: the source
# and build trees, the prefixes it was built from), then unpacks it into
# OUT/unpacked/NAME, where a kit moved away from the build is.
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${CPACK} --config ${CONFIG} -B ${OUT} RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "cpack could not pack the web kit")
endif()
file(GLOB zips RELATIVE ${OUT} ${OUT}/*.zip)
if(NOT zips STREQUAL "${NAME}.zip")
    message(FATAL_ERROR "cpack made '${zips}' in ${OUT}, not ${NAME}.zip")
endif()
set(unpacked ${OUT}/unpacked)
file(MAKE_DIRECTORY ${unpacked})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${OUT}/${NAME}.zip WORKING_DIRECTORY ${unpacked}
                RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "cannot unpack ${OUT}/${NAME}.zip")
endif()
file(GLOB top RELATIVE ${unpacked} ${unpacked}/*)
if(NOT top STREQUAL NAME)
    message(FATAL_ERROR "${NAME}.zip holds '${top}' at its top, not the one folder ${NAME}")
endif()
set(kit ${unpacked}/${NAME})
foreach(file lib/cmake/Curvanel/CurvanelConfig.cmake lib/cmake/Curvanel/CurvanelPage.cmake lib/cmake/SDL2/SDL2Config.cmake
             include/curvanel/graphics/CScreen.h include/SDL2/SDL.h include/png.h include/zlib.h lib/libpng16.a
             lib/libz.a share/doc/curvanel-dev/examples/CMakeLists.txt share/licenses/SDL2/LICENSE.txt
             share/licenses/libpng/copyright share/licenses/zlib/copyright)
    if(NOT EXISTS ${kit}/${file})
        message(FATAL_ERROR "the web kit has no ${file}")
    endif()
endforeach()
# Relocatable: a path of the machine it was built on would lead nowhere elsewhere.
file(GLOB_RECURSE files ${kit}/*)
foreach(file ${files})
    file(STRINGS ${file} lines REGEX "${FORBIDDEN}")
    if(lines)
        list(GET lines 0 line)
        message(FATAL_ERROR "${file} names a folder of the machine it was built on: ${line}")
    endif()
endforeach()
list(LENGTH files count)
message(STATUS "${NAME}.zip: ${count} files in ${NAME}, none naming a folder of the build")
