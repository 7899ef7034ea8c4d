# cmake -DZIP=... -DAPP=... -P Unzip.cmake: checks that the Windows zip holds
# one folder with exactly the exe, SDL2.dll and the two text files, then puts
# the exe and the DLL alone into the empty folder APP.
set(unpacked ${APP}.unpacked)
file(REMOVE_RECURSE ${APP} ${unpacked})
file(MAKE_DIRECTORY ${APP} ${unpacked})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${ZIP} WORKING_DIRECTORY ${unpacked} RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "cannot unpack ${ZIP}")
endif()
get_filename_component(folder ${ZIP} NAME_WLE)
file(GLOB_RECURSE entries RELATIVE ${unpacked} ${unpacked}/*)
list(SORT entries)
set(expected ${folder}/LICENSE.txt ${folder}/README.txt ${folder}/SDL2.dll ${folder}/curvanel.exe)
if(NOT entries STREQUAL expected)
    message(FATAL_ERROR "${ZIP} holds\n  ${entries}\nexpected\n  ${expected}")
endif()
file(COPY ${unpacked}/${folder}/curvanel.exe ${unpacked}/${folder}/SDL2.dll DESTINATION ${APP})
