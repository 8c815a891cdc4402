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

# vexlo_test(<name> SOURCES ... DEPS ...): one GoogleTest executable registered with CTest.
function(vexlo_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} vexlo_testing GTest::gtest GTest::gmock GTest::gtest_main)
  # One variable only: test discovery splits a list of them. The rest comes from the test
  # presets' environment: SDL's off-screen video and silent audio, and Mesa's software renderer
  # without worker threads or shader cache (the sanitizer build's leak check cannot stop those
  # threads at exit, and tests write nothing to the user's cache).
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "VEXLO_ASSETS_DIR=${VEXLO_ASSETS_DIR}")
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
