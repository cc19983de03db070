#pragma once

// Messages that carry the file system's own text after a path: the text is the C library's on
// POSIX systems and the system's message on Windows, whose wording differs between versions.

#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace orv2::test {

// True when `message` is "{path}: {system text}", the system text being `posix_text` on POSIX
// systems and any non-empty text on Windows.
inline ::testing::AssertionResult names_path_with_system_text(const std::string& message,
                                                              const std::string& path,
                                                              std::string_view posix_text) {
  const std::string prefix = path + ": ";
#ifdef _WIN32
  const bool matches = message.starts_with(prefix) && message.size() > prefix.size();
  static_cast<void>(posix_text);
#else
  const bool matches = message == prefix + std::string(posix_text);
#endif
  if (matches) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << message << "\" is not \"" << prefix << posix_text << "\"";
}

}  // namespace orv2::test
