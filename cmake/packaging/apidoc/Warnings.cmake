# cmake -DLOG=warnings.txt -P Warnings.cmake: fails, listing them, on the
# warnings Doxygen wrote to LOG, except that a field or an alias (a member
# Doxygen calls a variable or a typedef) may go without a comment.
file(STRINGS "${LOG}" warnings)
set(failing "")
foreach(warning IN LISTS warnings)
    if(NOT warning MATCHES "is not documented" OR NOT warning MATCHES "\\((variable|typedef)\\) of ")
        string(APPEND failing "${warning}\n")
    endif()
endforeach()
if(failing)
    # On standard output, as Doxygen wrote them, one a line.
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${failing}")
    message(FATAL_ERROR "the API reference has the faults above")
endif()
