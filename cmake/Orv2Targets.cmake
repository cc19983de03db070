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
  if(NOT ORV2_DESKTOP)
    # Tests of SDL glue (name_sdl_test.cpp) go with the glue.
    list(FILTER tests EXCLUDE REGEX "_sdl_test\\.cpp$")
  endif()
  if(NOT tests)
    return()
  endif()
  set(target ${library}_tests)
  add_executable(${target} ${tests})
  target_link_libraries(${target} PRIVATE ${library} orv2_test_support orv2_deps_gtest)
  orv2_warnings(${target})
  if(CMAKE_CROSSCOMPILING)
    orv2_emulated_test(${target})
  else()
    gtest_discover_tests(${target}
      WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
      DISCOVERY_TIMEOUT 60
      )
  endif()
endfunction()

# Under an emulator (Wine), starting a process costs far more than a test case, so each test
# program is one ctest test that runs all its cases, and writes them to test-results/<program>.xml
# for the counts. The emulator's setup runs once before them, its shutdown once after.
function(orv2_emulated_test target)
  get_property(have_fixture GLOBAL PROPERTY ORV2_EMULATOR_FIXTURE)
  if(NOT have_fixture AND ORV2_EMULATOR_SETUP)
    set_property(GLOBAL PROPERTY ORV2_EMULATOR_FIXTURE ON)
    add_test(NAME emulator_setup COMMAND ${ORV2_EMULATOR_SETUP})
    add_test(NAME emulator_shutdown COMMAND ${ORV2_EMULATOR_SHUTDOWN})
    set_tests_properties(emulator_setup PROPERTIES FIXTURES_SETUP emulator)
    set_tests_properties(emulator_shutdown PROPERTIES FIXTURES_CLEANUP emulator)
  endif()
  add_test(NAME ${target} COMMAND ${target} --gtest_output=xml:test-results/
    WORKING_DIRECTORY "${CMAKE_BINARY_DIR}")
  if(ORV2_EMULATOR_SETUP)
    set_tests_properties(${target} PROPERTIES FIXTURES_REQUIRED emulator)
  endif()
endfunction()
