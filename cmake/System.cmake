# Helpers that every folder of the system uses to declare its libraries, programs and tests.

# system_library(<name> SOURCES <files...> [LIBS <targets...>])
function(system_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# The target "programs" builds everything the programs' folder holds (every program and the
# libraries they load at run time) and no test or benchmark: what the demo needs before it starts
# (scripts/demo.sh). A folder adds a run-time library with system_runtime_library.
add_custom_target(programs)

# system_program(<name> SOURCES <files...> [LIBS <targets...>])
# The executable is named exactly as the program and lands in the programs' folder (build/bin).
function(system_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  add_dependencies(programs ${name})
endfunction()

# system_runtime_library(<target>): a library the programs load from their folder at run time.
function(system_runtime_library target)
  add_dependencies(programs ${target})
endfunction()

# The demo builds the target "programs" alone before it starts (scripts/demo.sh): this test
# checks it holds every program and no test.
if(CMAKE_GENERATOR STREQUAL "Ninja")
  add_test(NAME DemoBuild.BuildsEveryProgramAndNoTest
    COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/demo_test.sh ${CMAKE_BINARY_DIR} ${CMAKE_MAKE_PROGRAM})
endif()
# CI fails on a compiler warning by reading the build's output (scripts/build.sh).
add_test(NAME WarningCheck.FailsOnAWarningAndPassesACleanBuild
  COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/check-no-warnings_test.sh)

# lld links the large debug executables in about a quarter of the default linker's time.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" SYSTEM_HAS_LLD)
if(SYSTEM_HAS_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# system_test(<name> SOURCES <files...> [LIBS <targets...>])
# GoogleTest sources run by CTest on Qt's offscreen platform. <name> is an object library
# (compile definitions and dependencies are set on it as on any target); the tests of one folder
# of the top-level list, its subfolders' included, link into one executable, <folder>_tests in
# build/tests (till/sale/checkout: till_sale_checkout_tests), because linking one executable per
# test library took a large part of a cold build. Two program libraries whose tests share an
# executable must not repeat a class name (docs/architecture/conventions.md, "Naming"). Test names stay those of
# the sources (Suite.Test), and each test case runs with a PROGRAMDATA folder of its own under
# build/testdata/<executable>/ and the private runtime folder build/testruntime/
# (testsupport/testmain.cpp).
function(system_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} OBJECT ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS} testsupport GTest::gtest GTest::gmock)
  system_test_executable(executable)
  target_link_libraries(${executable} PRIVATE ${name})
endfunction()

# Folders whose subfolders' tests link apart: their programs' libraries repeat a class name
# (Itembook, Tagsmith and Costdial each have their TForm1), so one executable cannot hold them.
set(SYSTEM_TEST_FOLDERS_APART office/products)

# The test executable of the folder being read, made at the folder's first test.
function(system_test_executable result)
  file(RELATIVE_PATH here ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(group ${here})
  set(longest 0)
  foreach(folder IN LISTS SYSTEM_FOLDERS)
    string(LENGTH "${folder}" length)
    if((here STREQUAL folder OR here MATCHES "^${folder}/") AND length GREATER longest)
      set(group ${folder})
      set(longest ${length})
    endif()
  endforeach()
  if(group IN_LIST SYSTEM_TEST_FOLDERS_APART)
    set(group ${here})
  endif()
  string(REPLACE "/" "_" executable "${group}_tests")
  if(NOT TARGET ${executable})
    add_executable(${executable})
    target_link_libraries(${executable} PRIVATE testsupport)
    set_target_properties(${executable} PROPERTIES
      LINKER_LANGUAGE CXX RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    # A parameterised case is named by its suite's name generator, never by its value printed
    # (a struct's raw bytes): NO_PRETTY_VALUES keeps "  # GetParam() = ..." out of the names.
    gtest_discover_tests(${executable}
      NO_PRETTY_VALUES
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT 300)
  endif()
  set(${result} ${executable} PARENT_SCOPE)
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
