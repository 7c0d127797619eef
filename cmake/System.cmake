# Helpers that every folder of the system uses to declare its libraries, programs and tests.

# system_library(<name> SOURCES <files...> [LIBS <targets...>])
function(system_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# system_program(<name> SOURCES <files...> [LIBS <targets...>])
# The executable is named exactly as the program and lands in the programs' folder (build/bin).
function(system_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
endfunction()

# system_test(<name> SOURCES <files...> [LIBS <targets...>])
# A GoogleTest executable run by CTest on Qt's offscreen platform. Each test gets its own
# PROGRAMDATA folder under the build tree so no test touches the user's data.
function(system_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} testsupport GTest::gtest GTest::gmock)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;PROGRAMDATA=${CMAKE_BINARY_DIR}/testdata/${name}"
               TIMEOUT 300)
endfunction()

# system_benchmark(<name> SOURCES <files...> [LIBS <targets...>])
# A Google Benchmark executable in build/benchmarks: built with the project, never run by CTest
# (speed goals are measured in a Release build, figures in docs/PERFORMANCE.md).
find_package(benchmark QUIET)
function(system_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT benchmark_FOUND)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/benchmarks)
endfunction()
