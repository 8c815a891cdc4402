# vexlo_module(<target> ALIAS <ns::name> [DEPS ...] [PRIVATE_DEPS ...])
# One library per module folder. Sources are the .cpp files of the folder; public headers live in
# the folder too and are included as "<folder>/<Header>.h" from the project root.
function(vexlo_module target)
  cmake_parse_arguments(ARG "" "ALIAS" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
  if(ARG_ALIAS)
    add_library(${ARG_ALIAS} ALIAS ${target})
  endif()
  # Tools that need every module (the fuzz targets) read this list.
  set_property(GLOBAL APPEND PROPERTY VEXLO_MODULE_TARGETS ${target})
endfunction()

# vexlo_test(<name> SOURCES ... DEPS ... [OWN_PROGRAM])
# Test sources join one GoogleTest program per layer: engine_tests (tests/engine), game_tests
# (tests/game), apps_tests (tests/apps) and framework_tests (the rest). Each program links the
# engine once, so the suite builds four programs instead of one per module; the test names
# (Suite.Test, as CTest lists them) are those of the sources, whatever program holds them. The
# programs are made by vexlo_add_test_programs() once every test folder has been read.
# OWN_PROGRAM gives the sources a program of their own, <name>, for tests that must not share a
# process with others when the program is run by hand.
function(vexlo_test name)
  cmake_parse_arguments(ARG "OWN_PROGRAM" "" "SOURCES;DEPS" ${ARGN})
  list(TRANSFORM ARG_SOURCES PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/")
  if(ARG_OWN_PROGRAM)
    vexlo_test_program(${name} "${ARG_SOURCES}" "${ARG_DEPS}")
    return()
  endif()
  file(RELATIVE_PATH folder "${CMAKE_SOURCE_DIR}/tests" "${CMAKE_CURRENT_SOURCE_DIR}")
  string(REGEX REPLACE "/.*" "" layer "${folder}")
  if(NOT layer MATCHES "^(engine|game|apps)$")
    set(layer framework)
  endif()
  set_property(GLOBAL APPEND PROPERTY VEXLO_TEST_LAYERS ${layer})
  set_property(GLOBAL APPEND PROPERTY VEXLO_TEST_${layer}_SOURCES ${ARG_SOURCES})
  set_property(GLOBAL APPEND PROPERTY VEXLO_TEST_${layer}_DEPS ${ARG_DEPS})
endfunction()

# Sanitizer builds keep shared libraries loaded until exit (see the source for why).
function(vexlo_sanitizer_support target)
  if(VEXLO_SANITIZE OR VEXLO_FUZZ)
    target_sources(${target} PRIVATE "${CMAKE_SOURCE_DIR}/cmake/sanitizer/KeepLibrariesLoaded.cpp")
  endif()
endfunction()

# One GoogleTest executable registered with CTest.
function(vexlo_test_program name sources deps)
  add_executable(${name} ${sources})
  vexlo_sanitizer_support(${name})
  target_link_libraries(${name} PRIVATE ${deps} vexlo_testing GTest::gtest GTest::gmock GTest::gtest_main)
  # Tests that compare the committed content with its generator read the sources.
  target_compile_definitions(${name} PRIVATE VEXLO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  # The test framework is most of what a test source parses; it is parsed once for all programs
  # (the first program's header is used by the others).
  get_property(pch_owner GLOBAL PROPERTY VEXLO_TEST_PCH_OWNER)
  if(pch_owner)
    target_precompile_headers(${name} REUSE_FROM ${pch_owner})
  else()
    target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
    set_property(GLOBAL PROPERTY VEXLO_TEST_PCH_OWNER ${name})
  endif()
  # Test code itself needs neither -O2 nor full debug information (the code under test keeps
  # both): at -O1 with line tables a test source compiles in about half the time and memory, and
  # backtraces still name files and lines.
  target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo>:-O1 -g1>)
  # One variable only: test discovery splits a list of them. The rest comes from the test
  # presets' environment: SDL's off-screen video and silent audio, and Mesa's software renderer
  # without worker threads or shader cache (the sanitizer build's leak check cannot stop those
  # threads at exit, and tests write nothing to the user's cache).
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "VEXLO_ASSETS_DIR=${VEXLO_ASSETS_DIR}")
endfunction()

function(vexlo_add_test_programs)
  get_property(layers GLOBAL PROPERTY VEXLO_TEST_LAYERS)
  list(REMOVE_DUPLICATES layers)
  foreach(layer IN LISTS layers)
    get_property(sources GLOBAL PROPERTY VEXLO_TEST_${layer}_SOURCES)
    get_property(deps GLOBAL PROPERTY VEXLO_TEST_${layer}_DEPS)
    list(REMOVE_DUPLICATES deps)
    vexlo_test_program(${layer}_tests "${sources}" "${deps}")
  endforeach()
endfunction()

# Adds <root>/<dir> when it has a CMakeLists.txt, otherwise each of its subfolders that has one.
function(vexlo_add_module_dirs root dir)
  if(EXISTS "${root}/${dir}/CMakeLists.txt")
    add_subdirectory("${root}/${dir}" "${CMAKE_CURRENT_BINARY_DIR}/${dir}")
  elseif(IS_DIRECTORY "${root}/${dir}")
    file(GLOB children RELATIVE "${root}/${dir}" "${root}/${dir}/*/CMakeLists.txt")
    list(SORT children)
    foreach(child IN LISTS children)
      get_filename_component(sub "${child}" DIRECTORY)
      add_subdirectory("${root}/${dir}/${sub}" "${CMAKE_CURRENT_BINARY_DIR}/${dir}/${sub}")
    endforeach()
  endif()
endfunction()
