#ifdef _WIN32

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>

#include "platform/console.hpp"

namespace orv2::platform {

void attach_parent_console() {
  // A stream redirected to a file or a pipe already has its handle: it stays as it is.
  const bool out_missing = GetStdHandle(STD_OUTPUT_HANDLE) == nullptr;
  const bool err_missing = GetStdHandle(STD_ERROR_HANDLE) == nullptr;
  if (!out_missing && !err_missing) return;
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;  // started from Explorer: no console
  if (out_missing) std::freopen("CONOUT$", "w", stdout);
  if (err_missing) std::freopen("CONOUT$", "w", stderr);
}

}  // namespace orv2::platform

#endif
