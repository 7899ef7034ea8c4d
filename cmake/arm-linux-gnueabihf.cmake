# 32-bit ARM Linux with hardware floating point (armhf), cross-built with
# Debian's g++-arm-linux-gnueabihf.
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(CURVANEL_CROSS_TRIPLET arm-linux-gnueabihf)
set(CURVANEL_QEMU_CPU arm)
set(CURVANEL_DEB_ARCH armhf)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
