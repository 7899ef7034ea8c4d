# Run by CPack on the staged files before it builds the packages: strips them
# the way Debian's own packaging helper does, which leaves lintian nothing to
# report about them. Programs lose their symbols and the compiler's and the
# start files' notes; static libraries lose their debugging information and
# those notes but keep the symbols that linking needs.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(file IN LISTS staged)
    if(file MATCHES "/bin/[^/]+$")
        set(options --strip-unneeded --remove-section=.comment --remove-section=.note)
    elseif(file MATCHES "\\.a$")
        set(options --strip-debug --remove-section=.comment --remove-section=.note --enable-deterministic-archives)
    else()
        continue()
    endif()
    execute_process(COMMAND "${CPACK_CURVANEL_STRIP}" ${options} "${file}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
