# Cross-builds for 64-bit Windows with Debian's mingw-w64 GCC, posix thread
# model (g++-mingw-w64-x86-64-posix): std::thread and friends need it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CURVANEL_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${CURVANEL_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${CURVANEL_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${CURVANEL_MINGW_TRIPLET}-windres)

# Libraries, headers and CMake packages come only from the target's own tree
# and from the prefixes named in CMAKE_PREFIX_PATH (such as the cross-built
# SDL), never from the build machine's; programs are the build machine's.
set(CMAKE_FIND_ROOT_PATH /usr/${CURVANEL_MINGW_TRIPLET} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The GCC runtime, libstdc++ and winpthread go into each binary, so that an
# exe needs nothing beside it but the DLLs it names itself (SDL2.dll).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc")
