/*
 * Tests the dialog job: each purpose's request, and exactly one FilePicked arriving from the
 * detached thread for both a chosen and a cancelled dialog. It also checks that a closed receiver
 * causes no failure and, off Windows, that the zenity runner is found through a given search path.
 */
#include "desktop/jobs/file_dialog_job.hpp"

#include <thread>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.hpp"

namespace orv2::desktop::jobs {
namespace {

namespace fs = std::filesystem;

// Waits for the job's one message, then checks that no second one follows.
JobMessage::FilePicked only_message(JobReceiver& receiver) {
  std::optional<JobMessage> message;
  while (!(message = receiver.try_receive())) std::this_thread::yield();
  EXPECT_FALSE(receiver.try_receive());
  const auto* picked = std::get_if<JobMessage::FilePicked>(&message->value);
  EXPECT_NE(picked, nullptr);
  // Gives an empty FilePicked when the variant holds another type, so the caller's comparison
  // fails rather than dereferencing null.
  return picked ? *picked : JobMessage::FilePicked{};
}

TEST(FileDialogJob, EachPurposeHasItsTitleAndExtensions) {
  struct Case {
    DialogPurpose purpose;
    platform::FileDialogRequest request;
  };
  const Case cases[] = {
      {DialogPurpose::OriginalRom, {"Choose original ROM", "Supported files", {"vq", "vqc"}}},
      {DialogPurpose::VividInput, {"Add Vivid ROM or IPS", "Supported files", {"vq", "vqc", "ips"}}},
  };
  for (const auto& c : cases) {
    const auto request = file_dialog_request(c.purpose);
    EXPECT_EQ(request.title, c.request.title);
    EXPECT_EQ(request.filter_name, c.request.filter_name);
    EXPECT_EQ(request.extensions, c.request.extensions);
  }
}

TEST(FileDialogJob, SendsOnePickedFileOnItsThread) {
  struct Case {
    const char* name;
    std::optional<fs::path> chosen;
  };
  const Case cases[] = {{"chosen", fs::path("games") / "image.vq"}, {"cancelled", std::nullopt}};
  for (const auto& c : cases) {
    // A fresh channel per case keeps one case's message out of the next.
    auto [sender, receiver] = make_job_channel();
    std::string seen_title;
    // seen_title is written before the job sends, so reading it after only_message returns sees
    // the write.
    const FileDialogRunner runner = [&](const platform::FileDialogRequest& request) {
      seen_title = request.title;
      return c.chosen;
    };
    ASSERT_TRUE(start_file_dialog_job(sender, DialogPurpose::OriginalRom, runner)) << c.name;
    EXPECT_EQ(only_message(receiver).path, c.chosen) << c.name;
    EXPECT_EQ(seen_title, "Choose original ROM") << c.name;
  }
}

TEST(FileDialogJob, WindowGoneMeanwhileIsNotAFailure) {
  auto channel = make_job_channel();
  { const JobReceiver closed = std::move(channel.second); }
  // Passes by returning without throwing; the job ignores send's false result.
  file_dialog_job(channel.first, DialogPurpose::VividInput, [](const auto&) { return fs::path("x.ips"); });
}

#ifndef _WIN32
TEST(FileDialogJob, ZenityOnThePathOrNoFile) {
  test::TempDir dir;
  // The script prints one fixed path, so the runner's parsed output can be compared with it.
  const auto script = dir.write("bin/zenity", "#!/bin/sh\nprintf '/games/picked.vqc\\n'\n");
  // owner_all includes execute permission, which the script needs to run as zenity.
  fs::permissions(script, fs::perms::owner_all);
  struct Case {
    const char* name;
    std::string search_path;
    std::optional<fs::path> chosen;
  };
  // Searching dir/empty finds no zenity script, so that runner yields no file.
  const Case cases[] = {
      {"zenity on the path", (dir / "bin").string(), fs::path("/games/picked.vqc")},
      {"no zenity", (dir / "empty").string(), std::nullopt},
  };
  for (const auto& c : cases) {
    auto [sender, receiver] = make_job_channel();
    const FileDialogRunner zenity = [search_path = c.search_path](const platform::FileDialogRequest& request) {
      return platform::run_zenity_file_dialog(request, search_path);
    };
    ASSERT_TRUE(start_file_dialog_job(sender, DialogPurpose::VividInput, zenity)) << c.name;
    EXPECT_EQ(only_message(receiver).path, c.chosen) << c.name;
  }
}
#endif

}  // namespace
}  // namespace orv2::desktop::jobs
