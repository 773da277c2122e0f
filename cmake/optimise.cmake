# Release builds with GCC are link-time optimised, position-dependent and profile-guided: a copy
# of the engine built with counters in <build>/profile-training plays a short training run (bench
# and a short UCI session), and the real build compiles with those counts. Sanitizer, fuzz and cross builds
# and other compilers (GCC before 12 too) keep the plain build.
#
# The same file is the training script: cmake -DTRAINING_DIR=... -P optimise.cmake.

if(CMAKE_SCRIPT_MODE_FILE)
  # Runs from the training build's folder; every run adds to the counters, so start clean.
  file(GLOB_RECURSE stale "${PROFILE_DIR}/*.gcda")
  if(stale)
    file(REMOVE ${stale})
  endif()
  # No input from the terminal: bench polls it as a search does, and a "quit" typed there would end it.
  message(STATUS "Profile training: tarsk-tool bench ${BENCH_DEPTH}")
  execute_process(COMMAND "${TRAINING_DIR}/tarsk-tool" bench ${BENCH_DEPTH} INPUT_FILE /dev/null
                  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
  if(status EQUAL 0)
    message(STATUS "Profile training: a short UCI session")
    file(WRITE "${TRAINING_DIR}/session.txt"
         "uci\nisready\nposition startpos moves e2e4 e7e5\ngo depth 5\nisready\nquit\n")
    execute_process(COMMAND "${TRAINING_DIR}/tarsk" INPUT_FILE "${TRAINING_DIR}/session.txt"
                    OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
    # The engine's exit status after "quit" is its own business; a crash is not.
    if(status MATCHES "^[0-9]+$")
      set(status 0)
    else()
      set(what "the UCI session (${TRAINING_DIR}/session.txt)")
    endif()
  else()
    set(what "tarsk-tool bench ${BENCH_DEPTH}")
  endif()
  if(NOT status EQUAL 0)
    string(LENGTH "${output}" length)
    if(length GREATER 2000)
      math(EXPR start "${length} - 2000")
      string(SUBSTRING "${output}" ${start} -1 output)
    endif()
    message(FATAL_ERROR "profile training run failed: ${what} in ${TRAINING_DIR} ended with '${status}'.\n"
                        "Its last output:\n${output}")
  endif()
  return()
endif()

option(TARSK_OPTIMISE "Release build: link-time optimisation and a profile from a training run (GCC 12+, native)" ON)

set(TARSK_OPTIMISED_TARGETS tarsk_board tarsk_eval tarsk_hash tarsk_engine tarsk tarsk-tool)

# Position-dependent code: a lookup in a global table then needs no separate load of the table's
# address (bench 6: 8% fewer instructions). Every program that links the board is linked to match.
macro(tarsk_position_dependent)
  foreach(target IN LISTS TARSK_OPTIMISED_TARGETS)
    target_compile_options(${target} PRIVATE -fno-pie)
  endforeach()
  target_link_options(tarsk_board INTERFACE -no-pie)
endmacro()

if(TARSK_PROFILE_GENERATE)
  # The training copy, configured by the real build below.
  set(TARSK_OPTIMISE OFF)
  foreach(target IN LISTS TARSK_OPTIMISED_TARGETS)
    target_compile_options(${target} PRIVATE -fprofile-generate=${TARSK_PROFILE_GENERATE}
                           -fprofile-prefix-path=${CMAKE_BINARY_DIR} -fprofile-update=single)
    target_link_options(${target} PRIVATE -fprofile-generate=${TARSK_PROFILE_GENERATE})
    set_property(TARGET ${target} PROPERTY INTERPROCEDURAL_OPTIMIZATION ON)
  endforeach()
  tarsk_position_dependent()
endif()

if(TARSK_OPTIMISE AND CMAKE_BUILD_TYPE STREQUAL "Release" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU"
   AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12 AND NOT CMAKE_CROSSCOMPILING
   AND NOT TARSK_SANITIZE AND NOT TARSK_FUZZ)
  include(CheckIPOSupported)
  check_ipo_supported(RESULT ipo_supported OUTPUT ipo_message LANGUAGES CXX)
  if(NOT ipo_supported)
    message(STATUS "TARSK_OPTIMISE: no link-time optimisation here, plain build (${ipo_message})")
    return()
  endif()

  set(training_dir ${CMAKE_BINARY_DIR}/profile-training)
  set(profile_dir ${CMAKE_BINARY_DIR}/profile)
  set(stamp ${profile_dir}/trained.stamp)
  # Bench 8 runs the code of the default depth in a fifth of its time.
  set(TARSK_TRAINING_DEPTH 8 CACHE STRING "bench depth of the profile training run")
  include(ProcessorCount)
  ProcessorCount(training_jobs)
  if(training_jobs EQUAL 0)
    set(training_jobs 2)
  endif()
  file(GLOB_RECURSE engine_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)

  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -S ${CMAKE_SOURCE_DIR} -B ${training_dir} -G ${CMAKE_GENERATOR}
            -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER} -DTARSK_TESTS=OFF
            # The same flags, or the counts do not fit the functions they are read into.
            -DCMAKE_CXX_FLAGS=${CMAKE_CXX_FLAGS}
            -DTARSK_PROFILE_GENERATE=${profile_dir}
    # A make of its own: the outer one's job server does not reach through cmake --build.
    COMMAND ${CMAKE_COMMAND} -E env --unset=MAKEFLAGS --unset=MFLAGS
            ${CMAKE_COMMAND} --build ${training_dir} --target tarsk tarsk-tool --parallel ${training_jobs}
    COMMAND ${CMAKE_COMMAND} -DTRAINING_DIR=${training_dir} -DPROFILE_DIR=${profile_dir}
            -DBENCH_DEPTH=${TARSK_TRAINING_DEPTH} -P ${CMAKE_CURRENT_LIST_FILE}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${engine_sources} ${CMAKE_CURRENT_LIST_FILE}
    COMMENT "Profile training run (instrumented build, bench ${TARSK_TRAINING_DEPTH})"
    VERBATIM)
  add_custom_target(tarsk_profile DEPENDS ${stamp})

  foreach(target IN LISTS TARSK_OPTIMISED_TARGETS)
    add_dependencies(${target} tarsk_profile)
    # Counts from a run that missed a function leave it optimised as usual, not for size.
    target_compile_options(${target} PRIVATE -fprofile-use=${profile_dir} -fprofile-prefix-path=${CMAKE_BINARY_DIR}
                           -fprofile-partial-training -Wno-missing-profile)
    set_property(TARGET ${target} PROPERTY INTERPROCEDURAL_OPTIMIZATION ON)
    get_target_property(sources ${target} SOURCES)
    set_property(SOURCE ${sources} APPEND PROPERTY OBJECT_DEPENDS ${stamp})
  endforeach()
  tarsk_position_dependent()
  # Perft stays out: trained, it ran 30% slower; untrained, 5% more instructions than plain.
  set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/board/perft.cpp APPEND PROPERTY COMPILE_OPTIONS -fno-profile-use -fno-lto)
  message(STATUS "TARSK_OPTIMISE: link-time optimised, profile-guided release build")
endif()
