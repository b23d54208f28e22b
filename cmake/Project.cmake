# Compiler settings shared by every target of the project.

add_compile_options(-Wall -Wextra -Wpedantic)
if(MB_WERROR)
  add_compile_options(-Werror)
endif()

if(MB_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Programming errors stop the program where debug checks are on (eng/debug_check.h):
# in the sanitizer build that CI runs and in Debug builds.
if(MB_SANITIZE)
  add_compile_definitions(MB_DEBUG_CHECKS)
else()
  add_compile_definitions($<$<CONFIG:Debug>:MB_DEBUG_CHECKS>)
endif()

if(MB_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "MB_FUZZ needs clang (CXX=clang++)")
  endif()
  # Everything the fuzz targets link is instrumented for coverage.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# mb_library(<name> [DEPENDS <targets>...])
# A static library from every .cpp below the calling folder's src/ (or the
# folder itself), with the folder as include root.
function(mb_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/..)
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
  endif()
endfunction()

# mb_test(<name> SOURCES <files or globs>... LIBS <targets>... [LABELS ...]
#         [ENVIRONMENT VAR=value...])
function(mb_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS;ENVIRONMENT" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${ARG_SOURCES})
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  include(GoogleTest)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    PROPERTIES LABELS "${ARG_LABELS}"
    DISCOVERY_TIMEOUT 60)
  if(ARG_ENVIRONMENT)
    # A list does not survive the discovery step's properties, so a second
    # include file, read by ctest after the discovered tests, sets it.
    set(env_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
    file(WRITE ${env_file}
      "foreach(t IN LISTS ${name}_TESTS)\n"
      "  set_tests_properties(\"\${t}\" PROPERTIES ENVIRONMENT \"${ARG_ENVIRONMENT}\")\n"
      "endforeach()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${env_file})
  endif()
endfunction()
