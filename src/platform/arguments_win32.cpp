/*
 * On Windows the arguments are read again from the wide command line, split by CommandLineToArgvW
 * and turned into UTF-8 one by one. If the split fails, main's argv is used as it stands. In both
 * cases index 0 is skipped because it holds the program's name.
 */
#ifdef _WIN32

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <shellapi.h>

#include "platform/arguments.hpp"

namespace orv2::platform {
namespace {

std::string utf8_from_wide(const wchar_t* text) {
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  // The size counts the terminating zero, so 1 means empty text; 0 is what a failed conversion
  // returns.
  if (size <= 1) return {};
  std::string out(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
  out.pop_back();  // the terminating zero
  return out;
}

}  // namespace

std::vector<std::string> command_line_arguments(int argc, char** argv) {
  std::vector<std::string> out;
  int count = 0;
  LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr) {
    for (int i = 1; i < argc; ++i) out.emplace_back(argv[i]);
    return out;
  }
  for (int i = 1; i < count; ++i) out.push_back(utf8_from_wide(wide[i]));
  ::LocalFree(wide);
  return out;
}

}  // namespace orv2::platform

#endif
