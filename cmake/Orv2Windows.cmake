# The cross build for 64-bit Windows (MinGW-w64): third-party code without the host's packages,
# static programs, and tests run under Wine.
#
# fmt and nlohmann-json are used header-only from the host's headers, and so are stb's PNG coders
# (by the tests' golden pictures). Only those folders are put on the include path, through links
# in the build tree, so that no other host header can be picked up in place of MinGW's own.
set(ORV2_HOST_INCLUDE_DIR "/usr/include" CACHE PATH "Where the host's fmt, nlohmann and stb folders are")
set(ORV2_GTEST_SOURCE_DIR "/usr/src/googletest" CACHE PATH "GoogleTest sources, built for the target")

set(header_links "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${header_links}")
foreach(folder nlohmann fmt stb)
  if(NOT EXISTS "${ORV2_HOST_INCLUDE_DIR}/${folder}")
    message(FATAL_ERROR "${ORV2_HOST_INCLUDE_DIR}/${folder} is missing (tools/setup.sh installs it)")
  endif()
  file(CREATE_LINK "${ORV2_HOST_INCLUDE_DIR}/${folder}" "${header_links}/${folder}" SYMBOLIC)
endforeach()

add_library(orv2_deps_core INTERFACE)
target_include_directories(orv2_deps_core SYSTEM INTERFACE "${header_links}")
target_compile_definitions(orv2_deps_core INTERFACE FMT_HEADER_ONLY)

add_library(orv2_deps_platform INTERFACE)
target_link_libraries(orv2_deps_platform INTERFACE bcrypt shell32 ole32 uuid)

# No runtime DLLs next to the programs: libstdc++, libgcc and winpthread go into each one.
add_link_options(-static)
# Template-heavy objects (the JSON library) pass COFF's default limit of sections.
add_compile_options(-Wa,-mbig-obj)

if(ORV2_TESTS)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  # Windows' own locks rather than winpthreads.
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  add_subdirectory("${ORV2_GTEST_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
  add_library(orv2_deps_gtest INTERFACE)
  target_link_libraries(orv2_deps_gtest INTERFACE gtest_main gmock)

  # Wine runs the test programs: quiet, without a display, in a prefix of its own in the build
  # tree, and without offering to download its .NET and HTML add-ons.
  #
  # The locale is fixed whatever the caller's: the programs see the ANSI code page 1252, a legacy
  # one that cannot spell Cyrillic, Greek or emoji names, as a Windows machine in its usual setup
  # does, so that a path passed through a narrow call fails here too. Wine itself stores the names
  # on this side in UTF-8 (C.UTF-8, which every Debian has): in a C or missing locale it cannot
  # store any name outside ASCII, however the program asks.
  find_program(ORV2_WINE NAMES wine wine64 REQUIRED)
  set(ORV2_WINE_ENV
      env -u DISPLAY -u WAYLAND_DISPLAY -u LANG -u LANGUAGE -u LC_CTYPE -u LC_MESSAGES -u LC_COLLATE
      LC_ALL=C.UTF-8 WINEDEBUG=-all "WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix"
      "WINEDLLOVERRIDES=mscoree,mshtml=")
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ORV2_WINE_ENV} "${ORV2_WINE}")

  # The prefix is made once (the first start takes several seconds), before any test program; the
  # Wine server is waited for at the end, so that no process is left behind. (No ';' in the
  # script: CMake would split it there.)
  find_program(ORV2_WINESERVER NAMES wineserver REQUIRED)
  set(ORV2_EMULATOR_SETUP ${ORV2_WINE_ENV} sh -c
      "test -f \"$WINEPREFIX/system.reg\" || (\"$0\" wineboot --init && \"$1\" -w)"
      "${ORV2_WINE}" "${ORV2_WINESERVER}")
  set(ORV2_EMULATOR_SHUTDOWN ${ORV2_WINE_ENV} "${ORV2_WINESERVER}" -w)
endif()
