# 64-bit ARM Linux build with Debian's cross compiler.
# The project links cross builds statically, so qemu-aarch64 runs them without a sysroot.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

find_program(TARSK_QEMU_AARCH64 qemu-aarch64)
if(TARSK_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TARSK_QEMU_AARCH64})
endif()
