# What the ARM toolchain files share: Debian's cross compiler for
# CURVANEL_CROSS_TRIPLET, building against a sysroot of Debian's own packages
# for the target (CURVANEL_SYSROOT, which scripts/prefixes.sh assembles), and
# qemu-user running the target's programs from that sysroot.
set(CMAKE_SYSTEM_NAME Linux)

set(CURVANEL_SYSROOT "$ENV{CURVANEL_SYSROOT}" CACHE PATH "The target's sysroot of Debian packages")
if(NOT IS_ABSOLUTE "${CURVANEL_SYSROOT}" OR NOT IS_DIRECTORY "${CURVANEL_SYSROOT}/usr/lib/${CURVANEL_CROSS_TRIPLET}/cmake/SDL2")
    message(FATAL_ERROR "CURVANEL_SYSROOT ('${CURVANEL_SYSROOT}') holds no ${CURVANEL_CROSS_TRIPLET} SDL: "
                        "scripts/test.sh assembles one (curvanel_sysroot in scripts/prefixes.sh)")
endif()
find_program(CURVANEL_CROSS_CXX ${CURVANEL_CROSS_TRIPLET}-g++)
find_program(CURVANEL_QEMU qemu-${CURVANEL_QEMU_CPU})
if(NOT CURVANEL_CROSS_CXX OR NOT CURVANEL_QEMU)
    message(FATAL_ERROR "the ${CURVANEL_CROSS_TRIPLET} build needs ${CURVANEL_CROSS_TRIPLET}-g++ and "
                        "qemu-${CURVANEL_QEMU_CPU} (scripts/deps.sh: CURVANEL_ARM_PACKAGES)")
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
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CURVANEL_SYSROOT)
