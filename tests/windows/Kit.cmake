# cmake -DCPACK=... -DCONFIG=... -DOUT=... -DHEADERS=... -DAPI=ON|OFF
#       -DFOREIGN=... -P Kit.cmake: packs the Windows kit with CPack into OUT
# and unpacks it there, into OUT/unpacked/<the zip's name>/. It must hold the
# framework's libraries, their HEADERS under include/curvanel/, the CMake
# packages of the framework, SDL2 and GLM, what programs link and load from
# SDL2, libpng and zlib, the examples, the guide and (API ON) the API
# reference; and none of its text files may name a folder of the machine that
# made it (FOREIGN: the source and build trees, the libraries' prefixes).
include(${CMAKE_CURRENT_LIST_DIR}/Pack.cmake)
curvanel_pack(${CPACK} ${CONFIG} ${OUT} unpacked folder)

set(kit ${unpacked}/${folder})
set(expected lib/libcurvanel_core.a lib/libcurvanel_check.a lib/cmake/Curvanel/CurvanelConfig.cmake
             lib/cmake/Curvanel/CurvanelConfigVersion.cmake lib/cmake/SDL2/SDL2Config.cmake include/SDL2/SDL.h
             lib/libSDL2.dll.a lib/libSDL2main.a bin/SDL2.dll include/png.h lib/libpng16.a include/zlib.h lib/libz.a
             share/cmake/glm/glmConfig.cmake include/glm/glm.hpp examples/CMakeLists.txt docs/guide.md
             LICENSE.txt README.txt)
foreach(header IN LISTS HEADERS)
    list(APPEND expected include/curvanel/${header})
endforeach()
if(API)
    list(APPEND expected docs/api/index.html)
endif()
set(missing "")
foreach(file IN LISTS expected)
    if(NOT EXISTS ${kit}/${file})
        list(APPEND missing ${file})
    endif()
endforeach()
if(missing)
    message(FATAL_ERROR "${folder}.zip lacks\n  ${missing}")
endif()

# Every file but the libraries and pictures, whose bytes name no folder.
file(GLOB_RECURSE texts ${kit}/*)
list(FILTER texts EXCLUDE REGEX "\\.(a|dll|png)$")
set(naming "")
foreach(file IN LISTS texts)
    file(READ ${file} text)
    foreach(path IN LISTS FOREIGN)
        string(FIND "${text}" "${path}" at)
        if(NOT at EQUAL -1)
            file(RELATIVE_PATH name ${kit} ${file})
            list(APPEND naming "${name} names ${path}")
        endif()
    endforeach()
endforeach()
if(naming)
    list(JOIN naming "\n  " naming)
    message(FATAL_ERROR "the kit is bound to this machine:\n  ${naming}")
endif()
message(STATUS "${folder}.zip: the framework, its libraries' files and packages, the examples and the guide, "
               "naming no folder of this machine")
