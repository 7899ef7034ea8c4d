# cmake -DCLANG_FORMAT=... -DSOURCE=... -P Format.cmake: fails, listing what
# differs, when any of the project's C++ files is not as clang-format
# (.clang-format) would write it.
file(GLOB_RECURSE files LIST_DIRECTORIES false
     ${SOURCE}/app/*.cpp ${SOURCE}/app/*.h ${SOURCE}/bench/*.cpp ${SOURCE}/bench/*.h
     ${SOURCE}/check/*.cpp ${SOURCE}/check/*.h ${SOURCE}/cmake/*.cpp ${SOURCE}/examples/*.cpp ${SOURCE}/examples/*.h
     ${SOURCE}/graphics/*.cpp ${SOURCE}/graphics/*.h ${SOURCE}/platform/*.cpp ${SOURCE}/platform/*.h
     ${SOURCE}/tests/*.cpp ${SOURCE}/tests/*.h)
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${files} RESULT_VARIABLE failed)
list(LENGTH files count)
if(failed)
    message(FATAL_ERROR "clang-format would change the files above")
endif()
message(STATUS "${count} files formatted as .clang-format says")
