# What every cross toolchain here sets: the compiler of a Debian cross target, that target's root for
# libraries and headers, and the emulator that lets a configured build run its programs on this machine.
macro(tarsk_cross_toolchain system processor target compiler emulator)
  set(CMAKE_SYSTEM_NAME ${system})
  set(CMAKE_SYSTEM_PROCESSOR ${processor})
  set(CMAKE_CXX_COMPILER ${compiler})

  set(CMAKE_FIND_ROOT_PATH /usr/${target})
  set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
  set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
  set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

  find_program(TARSK_EMULATOR_${processor} ${emulator})
  if(TARSK_EMULATOR_${processor})
    set(CMAKE_CROSSCOMPILING_EMULATOR ${TARSK_EMULATOR_${processor}})
  endif()
endmacro()
