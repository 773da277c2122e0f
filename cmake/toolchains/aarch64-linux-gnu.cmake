# 64-bit ARM Linux build with Debian's cross compiler.
# The project links cross builds statically, so qemu-aarch64 runs them without a sysroot.
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)
tarsk_cross_toolchain(Linux aarch64 aarch64-linux-gnu aarch64-linux-gnu-g++ qemu-aarch64)
