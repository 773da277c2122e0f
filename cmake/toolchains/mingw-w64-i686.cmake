# 32-bit Windows console build with Debian's MinGW-w64, run here through Wine.
# The posix thread model has std::thread; winpthread is linked statically with the rest (-static).
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)
tarsk_cross_toolchain(Windows i686 i686-w64-mingw32 i686-w64-mingw32-g++-posix wine)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
# x87 arithmetic keeps excess precision and would truncate times and rates differently from the other builds.
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
