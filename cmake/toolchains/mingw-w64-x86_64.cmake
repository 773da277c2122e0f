# 64-bit Windows console build with Debian's MinGW-w64, run here through Wine (with a 64-bit prefix).
# The posix thread model has std::thread; winpthread is linked statically with the rest (-static).
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)
tarsk_cross_toolchain(Windows x86_64 x86_64-w64-mingw32 x86_64-w64-mingw32-g++-posix wine)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
