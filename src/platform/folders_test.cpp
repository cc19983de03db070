/*
 * Checks where the per-user folders resolve. On Windows the two known folders must exist on a
 * drive and differ. Elsewhere a table drives HOME and the two XDG variables through ScopedEnv and
 * compares both results.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/folders.hpp"

#ifndef _WIN32
#include <stdlib.h>
#endif

namespace orv2::platform {
namespace {

#ifdef _WIN32

// The known folders: on a drive, there already, and two different places.
TEST(PlatformFolders, WindowsKnownFoldersExist) {
  const auto roaming = roaming_app_data_dir();
  const auto local = local_app_data_dir();
  ASSERT_TRUE(roaming && local);
  for (const auto& folder : {*roaming, *local}) {
    EXPECT_TRUE(folder.has_root_name()) << folder.string();
    EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder.string();
  }
  EXPECT_NE(*roaming, *local);
}

#else

// Sets an environment variable for one scope, restoring what was there.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied into a string because setenv may invalidate the pointer getenv
    // returned.
    if (const char* old = ::getenv(name)) old_ = old;
    // A null value unsets the variable, which is how a case says it is absent.
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // A copy would restore the old value a second time.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // The name is not owned, so it must outlive the object, as the string literals here do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(PlatformFolders, XdgVariablesWhenAbsoluteElseHome) {
  struct Case {
    const char* home;
    const char* config;
    const char* data;
    std::optional<std::filesystem::path> roaming;
    std::optional<std::filesystem::path> local;
  };
  const Case cases[] = {
      {"/home/u", "/cfg", "/data", "/cfg", "/data"},
      {"/home/u", nullptr, nullptr, "/home/u/.config", "/home/u/.local/share"},
      // A relative or empty variable is ignored.
      {"/home/u", "cfg", "", "/home/u/.config", "/home/u/.local/share"},
      {nullptr, nullptr, nullptr, std::nullopt, std::nullopt},
      {"", nullptr, "/data", std::nullopt, "/data"},
  };
  for (const auto& c : cases) {
    // The three guards restore in reverse order at the end of each iteration, so no case leaks
    // into the next one or into other tests.
    const ScopedEnv home("HOME", c.home);
    const ScopedEnv config("XDG_CONFIG_HOME", c.config);
    const ScopedEnv data("XDG_DATA_HOME", c.data);
    EXPECT_EQ(roaming_app_data_dir(), c.roaming) << (c.home ? c.home : "no HOME");
    EXPECT_EQ(local_app_data_dir(), c.local) << (c.home ? c.home : "no HOME");
  }
}

#endif

}  // namespace
}  // namespace orv2::platform
