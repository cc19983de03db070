/*
 * Tests the job channel and detached jobs. It checks per-sender order while senders run
 * concurrently, quiet drops after the receiver closes, progress sink order, and job stamping
 * through for_job. It also checks start_detached_job both running a body and reporting a refused
 * thread by name.
 */
#include "desktop/jobs/job_channel.hpp"

#include <array>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "desktop/jobs/detached_job.hpp"

namespace orv2::desktop::jobs {
namespace {

std::string progress_text(const JobMessage& message) {
  const auto* progress = std::get_if<JobMessage::Progress>(&message.value);
  return progress ? progress->text : "(not progress)";
}

TEST(JobChannel, KeepsEachSendersOrderWhileSendersInterleave) {
  auto [sender, receiver] = make_job_channel();
  constexpr int kSenders = 4;
  constexpr int kMessages = 500;
  std::vector<std::thread> threads;
  for (int s = 0; s < kSenders; ++s) {
    // Each thread holds its own copy of the sender, as each job does.
    threads.emplace_back([s, copy = sender] {
      // Texts take the form "sender:index", for example "2:17" for sender 2's eighteenth message,
      // so the receiver can check order per sender.
      for (int i = 0; i < kMessages; ++i) send_progress(copy, std::to_string(s) + ":" + std::to_string(i));
    });
  }
  // The receiver drains while the senders run, as the window does once per frame.
  std::array<int, kSenders> next{};
  int received = 0;
  // Loops until all 2000 messages (4 × 500) are counted; drain may return empty batches while
  // senders still run.
  while (received < kSenders * kMessages) {
    for (const auto& message : receiver.drain()) {
      const std::string text = progress_text(message);
      // With kSenders at 4 the sender number is one digit, so the first character alone gives it.
      const int s = text[0] - '0';
      // Sender 2's messages must arrive as 2:0, 2:1 and so on, with no gap or reversal, while
      // other senders' messages may fall between them.
      ASSERT_EQ(text, std::to_string(s) + ":" + std::to_string(next[s])) << "message " << received;
      ++next[s];
      ++received;
    }
  }
  // Joined only after every message is counted; the queue must then be empty.
  for (auto& thread : threads) thread.join();
  EXPECT_FALSE(receiver.try_receive());
  EXPECT_TRUE(receiver.drain().empty());
}

TEST(JobChannel, SendsAfterTheReceiverIsGoneAreDroppedQuietly) {
  auto channel = make_job_channel();
  JobSender sender = channel.first;
  EXPECT_TRUE(sender.send(JobMessage{JobMessage::FilePicked{}}));
  { const JobReceiver gone = std::move(channel.second); }
  EXPECT_FALSE(sender.send(JobMessage{JobMessage::FilePicked{"a.vq"}}));
  send_progress(sender, "Checking base assets\u2026");  // ignored, no failure
  const ProgressSink sink = progress_sink(sender);
  sink("still ignored");
}

TEST(JobChannel, ProgressSinkSendsEachStepInOrder) {
  auto [sender, receiver] = make_job_channel();
  const ProgressSink sink = progress_sink(sender);
  sink("one");
  sink("two");
  const auto first = receiver.try_receive();
  ASSERT_TRUE(first);
  EXPECT_EQ(progress_text(*first), "one");
  const auto rest = receiver.drain();
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_EQ(progress_text(rest[0]), "two");
}

TEST(JobChannel, EachJobsCopyStampsItsNumberOnOneQueue) {
  auto [sender, receiver] = make_job_channel();
  const JobSender first = sender.for_job(7);
  const JobSender second = first.for_job(8);  // a copy of a copy names its own job
  send_progress(first, "a");
  send_progress(second, "b");
  send_progress(sender, "c");
  send_progress(first, "d");
  const std::vector<ReceivedJobMessage> received = receiver.drain_with_senders();
  ASSERT_EQ(received.size(), 4u);
  // The original sender, never given a job, stamps 0.
  const std::pair<std::uint64_t, std::string> want[] = {{7, "a"}, {8, "b"}, {0, "c"}, {7, "d"}};
  for (std::size_t i = 0; i < received.size(); ++i) {
    EXPECT_EQ(received[i].job, want[i].first) << "message " << i;
    EXPECT_EQ(progress_text(received[i].message), want[i].second) << "message " << i;
  }
  EXPECT_TRUE(receiver.drain_with_senders().empty());
}

TEST(DetachedJob, RunsTheBodyOnAnotherThread) {
  auto [sender, receiver] = make_job_channel();
  const auto started = start_detached_job("test", [sender] { send_progress(sender, "done"); });
  ASSERT_TRUE(started) << started.error();
  std::optional<JobMessage> message;
  while (!(message = receiver.try_receive())) std::this_thread::yield();
  EXPECT_EQ(progress_text(*message), "done");
}

TEST(DetachedJob, RefusedThreadCreationNamesTheThread) {
  bool ran = false;
  const ThreadStarter refusing = [](JobBody) {
    // Throws before the body runs, as std::thread does when the system refuses a thread.
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
  };
  const auto started = start_detached_job("file dialog", [&] { ran = true; }, refusing);
  ASSERT_FALSE(started);
  EXPECT_EQ(started.error(), "Could not start the file dialog thread: " +
                                 std::make_error_code(std::errc::resource_unavailable_try_again).message());
  // The body never ran, since the refusing starter dropped it.
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace orv2::desktop::jobs
