# 64-bit ARM Linux (arm64), cross-built with Debian's g++-aarch64-linux-gnu.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CURVANEL_CROSS_TRIPLET aarch64-linux-gnu)
set(CURVANEL_QEMU_CPU aarch64)
set(CURVANEL_DEB_ARCH arm64)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
