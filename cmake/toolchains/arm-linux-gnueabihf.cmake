# 32-bit ARM Linux (hard float) build with Debian's cross compiler.
# The project links cross builds statically, so qemu-arm runs them without a sysroot.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)

set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)

set(CMAKE_FIND_ROOT_PATH /usr/arm-linux-gnueabihf)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

find_program(TARSK_QEMU_ARM qemu-arm)
if(TARSK_QEMU_ARM)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TARSK_QEMU_ARM})
endif()
