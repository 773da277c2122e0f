# 32-bit ARM Linux (hard float) build with Debian's cross compiler.
# The project links cross builds statically, so qemu-arm runs them without a sysroot.
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)
tarsk_cross_toolchain(Linux arm arm-linux-gnueabihf arm-linux-gnueabihf-g++ qemu-arm)
