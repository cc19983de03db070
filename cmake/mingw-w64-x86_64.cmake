# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (the POSIX thread model, which the
# standard library's threads and std::filesystem need). Programs run here under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ORV2_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ORV2_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ORV2_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ORV2_MINGW_TRIPLE}-windres)

# Look for libraries and headers only in the MinGW tree, never in the host's /usr.
set(CMAKE_FIND_ROOT_PATH /usr/${ORV2_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
