# Linux on the Debian architecture CURVANEL_DEB_ARCH (arm64, armhf, s390x...):
# Debian's cross compiler for it, building against a sysroot of Debian's own
# packages for it (CURVANEL_SYSROOT, which scripts/prefixes.sh assembles), and
# qemu-user running its programs from that sysroot. The GNU triplet, the
# processor and the emulator's name all follow from the architecture's, as
# dpkg-architecture gives them, so an architecture needs no file of its own.
set(CMAKE_SYSTEM_NAME Linux)

set(CURVANEL_DEB_ARCH "$ENV{CURVANEL_DEB_ARCH}" CACHE STRING "The Debian architecture to build for, such as arm64")
set(CURVANEL_SYSROOT "$ENV{CURVANEL_SYSROOT}" CACHE PATH "The target's sysroot of Debian packages")
execute_process(COMMAND dpkg-architecture -a${CURVANEL_DEB_ARCH} -qDEB_HOST_GNU_TYPE OUTPUT_VARIABLE CURVANEL_CROSS_TRIPLET
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_VARIABLE error RESULT_VARIABLE failed)
execute_process(COMMAND dpkg-architecture -a${CURVANEL_DEB_ARCH} -qDEB_HOST_GNU_CPU OUTPUT_VARIABLE CMAKE_SYSTEM_PROCESSOR
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(failed OR CURVANEL_DEB_ARCH STREQUAL "")
    message(FATAL_ERROR "CURVANEL_DEB_ARCH ('${CURVANEL_DEB_ARCH}') is no Debian architecture that dpkg-architecture "
                        "knows (Debian's dpkg-dev): ${error}")
endif()
# qemu names a few processors its own way.
string(REGEX REPLACE "^i[3-6]86$" "i386" qemu_cpu "${CMAKE_SYSTEM_PROCESSOR}")
string(REGEX REPLACE "^powerpc" "ppc" qemu_cpu "${qemu_cpu}")

if(NOT IS_ABSOLUTE "${CURVANEL_SYSROOT}" OR NOT IS_DIRECTORY "${CURVANEL_SYSROOT}/usr/lib/${CURVANEL_CROSS_TRIPLET}/cmake/SDL2")
    message(FATAL_ERROR "CURVANEL_SYSROOT ('${CURVANEL_SYSROOT}') holds no ${CURVANEL_CROSS_TRIPLET} SDL: "
                        "curvanel_sysroot ${CURVANEL_DEB_ARCH} (scripts/prefixes.sh) assembles one")
endif()
find_program(CURVANEL_CROSS_CXX ${CURVANEL_CROSS_TRIPLET}-g++)
find_program(CURVANEL_QEMU qemu-${qemu_cpu})
if(NOT CURVANEL_CROSS_CXX OR NOT CURVANEL_QEMU)
    message(FATAL_ERROR "the ${CURVANEL_DEB_ARCH} build needs ${CURVANEL_CROSS_TRIPLET}-g++ and qemu-${qemu_cpu}: "
                        "Debian's g++-${CURVANEL_CROSS_TRIPLET} and qemu-user (scripts/deps.sh: curvanel_cross_packages)")
endif()
set(CMAKE_C_COMPILER ${CURVANEL_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${CURVANEL_CROSS_CXX})
set(CMAKE_SYSROOT ${CURVANEL_SYSROOT})
# The dynamic loader and every library come from the sysroot, as on the target.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CURVANEL_QEMU} -L ${CURVANEL_SYSROOT})

# Libraries, headers and CMake packages come only from the sysroot and from
# the prefixes named in CMAKE_PREFIX_PATH (such as an install of this project
# for the target); programs are the build machine's.
set(CMAKE_FIND_ROOT_PATH ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CURVANEL_DEB_ARCH CURVANEL_SYSROOT)
