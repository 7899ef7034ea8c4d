# cmake -DCPACK=... -DCONFIG=... -DOUT=... -DAPP=... -P Zip.cmake: packs the
# Windows zip with CPack into OUT, checks that it holds one folder with
# exactly the exe, SDL2.dll and the two text files, then puts the exe and the
# DLL alone into the empty folder APP.
include(${CMAKE_CURRENT_LIST_DIR}/Pack.cmake)
file(REMOVE_RECURSE ${APP})
curvanel_pack(${CPACK} ${CONFIG} ${OUT} unpacked folder)
file(MAKE_DIRECTORY ${APP})
file(GLOB_RECURSE entries RELATIVE ${unpacked} ${unpacked}/*)
list(SORT entries)
set(expected ${folder}/LICENSE.txt ${folder}/README.txt ${folder}/SDL2.dll ${folder}/curvanel.exe)
if(NOT entries STREQUAL expected)
    message(FATAL_ERROR "${folder}.zip holds\n  ${entries}\nexpected\n  ${expected}")
endif()
file(COPY ${unpacked}/${folder}/curvanel.exe ${unpacked}/${folder}/SDL2.dll DESTINATION ${APP})
message(STATUS "${folder}.zip: exactly the exe, SDL2.dll, README.txt and LICENSE.txt")
