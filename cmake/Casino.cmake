# Helpers shared by every folder of the build.
include(GoogleTest)

# Subfolders that carry a CMakeLists.txt, added in sorted order.
function(casino_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${child}" AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt")
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# casino_test(name SOURCES a.cpp ... [LIBS lib ...] [ENV VAR=value ...] [LABELS l ...])
# A GoogleTest program built into the tests folder and registered case by case with CTest.
# Every test runs with its own home and configuration folders, never the player's.
function(casino_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;ENV;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  # EXPECT_... under a bare if is the usual test idiom; the macros expand to an if/else.
  target_compile_options(${name} PRIVATE -Wno-dangling-else)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CASINO_TEST_DIR}")
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  set(home "${CMAKE_BINARY_DIR}/test-home")
  set(labels "")
  if(T_LABELS)
    set(labels LABELS "${T_LABELS}")
  endif()
  # Test discovery writes each list element as its own property value, which would split
  # ENVIRONMENT; the settings are given through env(1) as the test's launcher instead.
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
    "/usr/bin/env;HOME=${home};XDG_CONFIG_HOME=${home}/config;CASINO_DIR=${CASINO_DIR};CASINO_SOURCE_DIR=${PROJECT_SOURCE_DIR};SDL_AUDIODRIVER=dummy;${T_ENV}")
  gtest_discover_tests(${name}
    WORKING_DIRECTORY "${CASINO_TEST_DIR}"
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      TIMEOUT ${T_TIMEOUT}
      ${labels})
endfunction()

# casino_bench(name SOURCES a.cpp ... [LIBS lib ...]): a Google Benchmark program (not run by the tests).
# bench/ joins the build only with CASINO_BENCH.
function(casino_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark Threads::Threads)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench")
endfunction()

# _casino_installed_targets(out): the targets (not tests, benchmarks or fuzz targets) that put
# a program or library into the installation folder, and the generated data (utilities).
function(_casino_installed_targets out)
  set(found)
  set(dirs "${PROJECT_SOURCE_DIR}")
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subs})
    get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t ${targets})
      if(t MATCHES "test|bench|fuzz")
        continue()
      endif()
      get_target_property(type ${t} TYPE)
      if(type STREQUAL "EXECUTABLE")
        get_target_property(where ${t} RUNTIME_OUTPUT_DIRECTORY)
      elseif(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY")
        get_target_property(where ${t} LIBRARY_OUTPUT_DIRECTORY)
      elseif(type STREQUAL "UTILITY")
        set(where "${CASINO_DIR}")
      else()
        continue()
      endif()
      if(where STREQUAL "${CASINO_DIR}")
        list(APPEND found ${t})
      endif()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# casino_play_target(name): a target that builds what playing needs and nothing else: every
# program and library the build puts into the installation folder, and the generated data,
# with what they link.
function(casino_play_target name)
  _casino_installed_targets(wanted)
  add_custom_target(${name})
  add_dependencies(${name} ${wanted})
endfunction()
