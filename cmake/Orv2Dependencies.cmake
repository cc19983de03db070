# Third-party libraries, each behind an interface target named for who needs it.
if(CMAKE_CROSSCOMPILING AND WIN32)
  if(ORV2_DESKTOP OR ORV2_BENCH OR ORV2_SANITIZE OR ORV2_FUZZ)
    message(FATAL_ERROR "The Windows cross build holds the libraries and their tests only")
  endif()
  include(cmake/Orv2Windows.cmake)
  return()
endif()

find_package(nlohmann_json 3.10 REQUIRED)
find_package(fmt REQUIRED)
find_package(Threads REQUIRED)

# The system's fmt library is built against libstdc++; a build with another standard library
# (the fuzz build's libc++) uses fmt header-only.
option(ORV2_FMT_HEADER_ONLY "Use fmt header-only" OFF)
add_library(orv2_deps_core INTERFACE)
if(ORV2_FMT_HEADER_ONLY)
  target_link_libraries(orv2_deps_core INTERFACE nlohmann_json::nlohmann_json fmt::fmt-header-only)
else()
  target_link_libraries(orv2_deps_core INTERFACE nlohmann_json::nlohmann_json fmt::fmt)
endif()

add_library(orv2_deps_platform INTERFACE)
if(WIN32)
  target_link_libraries(orv2_deps_platform INTERFACE bcrypt shell32 ole32 uuid)
else()
  find_package(OpenSSL REQUIRED COMPONENTS Crypto)
  target_link_libraries(orv2_deps_platform INTERFACE OpenSSL::Crypto Threads::Threads)
endif()

if(ORV2_DESKTOP)
  find_package(SDL2 REQUIRED)
  find_package(PkgConfig REQUIRED)
  find_package(OpenGL REQUIRED)
  pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
  find_path(STB_INCLUDE_DIR stb_image_write.h PATH_SUFFIXES stb REQUIRED)

  add_library(orv2_deps_sdl INTERFACE)
  target_link_libraries(orv2_deps_sdl INTERFACE SDL2::SDL2)

  add_library(orv2_deps_desktop INTERFACE)
  target_link_libraries(orv2_deps_desktop INTERFACE orv2_deps_sdl PkgConfig::IMGUI OpenGL::GL ${CMAKE_DL_LIBS})
  target_include_directories(orv2_deps_desktop INTERFACE "${STB_INCLUDE_DIR}")
endif()

if(ORV2_TESTS)
  find_package(GTest REQUIRED)
  add_library(orv2_deps_gtest INTERFACE)
  target_link_libraries(orv2_deps_gtest INTERFACE GTest::gtest_main GTest::gmock)
endif()

if(ORV2_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(ORV2_FUZZ)
  # Coverage feedback and the sanitizers in every library the fuzz targets reach, not only in the
  # targets' own files: the code under test is in the libraries.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
