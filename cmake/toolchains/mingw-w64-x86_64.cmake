# 64-bit Windows console build with Debian's MinGW-w64.
# The win32 thread model needs no winpthread DLL; the engine has one thread anyway.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-win32)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Lets a configured build run its programs through Wine (64-bit programs need a 64-bit prefix).
find_program(TARSK_WINE wine)
if(TARSK_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TARSK_WINE})
endif()
