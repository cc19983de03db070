# Helpers that turn the source tree into targets. Each library is every .cpp below its folder,
# except tests (*_test.cpp), SDL glue (*_sdl.cpp, added only with the desktop) and main.cpp.

function(orv2_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(ORV2_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

function(orv2_sources out dir pattern)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/${pattern}")
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(orv2_library target dir)
  orv2_sources(all ${dir} "*.cpp")
  list(FILTER all EXCLUDE REGEX "(_test|_sdl)\\.cpp$")
  list(FILTER all EXCLUDE REGEX "/main\\.cpp$")
  if(all)
    add_library(${target} STATIC ${all})
  else()
    # A library with no sources yet still carries its include path and links.
    add_library(${target} STATIC "${PROJECT_SOURCE_DIR}/cmake/empty.cpp")
  endif()
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  orv2_warnings(${target})
endfunction()

function(orv2_sdl_sources target dir)
  orv2_sources(glue ${dir} "*_sdl.cpp")
  if(glue)
    target_sources(${target} PRIVATE ${glue})
    target_link_libraries(${target} PUBLIC orv2_deps_sdl)
  endif()
endfunction()

function(orv2_tests library dir)
  orv2_sources(tests ${dir} "*_test.cpp")
  if(NOT tests)
    return()
  endif()
  set(target ${library}_tests)
  add_executable(${target} ${tests})
  target_link_libraries(${target} PRIVATE ${library} orv2_test_support orv2_deps_gtest)
  orv2_warnings(${target})
  gtest_discover_tests(${target}
    WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
    DISCOVERY_TIMEOUT 60
    )
endfunction()
