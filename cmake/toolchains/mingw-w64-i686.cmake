# 32-bit Windows console build with Debian's MinGW-w64.
# The win32 thread model needs no winpthread DLL; the engine has one thread anyway.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-win32)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
# x87 arithmetic keeps excess precision and would truncate times and rates differently from the other builds.
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")

set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Lets a configured build run its programs through 32-bit Wine.
find_program(TARSK_WINE wine)
if(TARSK_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TARSK_WINE})
endif()
