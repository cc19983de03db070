#pragma once

// The channel from the background jobs to the window: any number of senders (each job holds its
// own copy), one receiver (the window). Unbounded: a send never waits. Messages of one sender
// arrive in the order sent; those of different senders may interleave. A job's copy stamps its
// messages with the job's number, so the window can tell the job it waits for from one it has
// replaced.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "desktop/jobs/job_message.hpp"
#include "vivid/cancel_flag.hpp"

namespace orv2::desktop::jobs {

// The flag the window sets to ask one colour-edition job to stop; a new one for every job.
using CancelFlag = vivid::CancelFlag;

// Takes the text of each step of a job before the step begins.
using ProgressSink = std::function<void(std::string_view text)>;

// A message as the window takes it: the number of the job that sent it (0 for a sender that no
// job was given) and the message.
struct ReceivedJobMessage {
  std::uint64_t job = 0;
  JobMessage message;
};

namespace detail {
struct ChannelState {
  std::mutex lock;
  std::deque<ReceivedJobMessage> queue;  // sent, not yet received
  bool receiver_gone = false;    // set when the receiver is destroyed; later sends are dropped
};
}  // namespace detail

class JobReceiver;

// One end for sending. Copies send into the same channel.
class JobSender {
 public:
  // Queues the message; false when the receiver is gone (the window has closed), in which case
  // the message is dropped. A job ignores that and ends quietly.
  bool send(JobMessage message) const;

  // A copy into the same channel whose messages carry the number of job `job`.
  JobSender for_job(std::uint64_t job) const;

 private:
  friend std::pair<JobSender, JobReceiver> make_job_channel();
  JobSender(std::shared_ptr<detail::ChannelState> state, std::uint64_t job) : state_(std::move(state)), job_(job) {}
  std::shared_ptr<detail::ChannelState> state_;
  std::uint64_t job_ = 0;  // stamped on every message sent
};

// The window's end. Never waits. Destroying it closes the channel: queued messages are dropped,
// later sends fail.
class JobReceiver {
 public:
  JobReceiver(JobReceiver&&) noexcept = default;
  JobReceiver& operator=(JobReceiver&&) noexcept;
  JobReceiver(const JobReceiver&) = delete;
  JobReceiver& operator=(const JobReceiver&) = delete;
  ~JobReceiver();

  // The oldest queued message, or none.
  std::optional<JobMessage> try_receive();
  // Every queued message, oldest first.
  std::vector<JobMessage> drain();
  // Every queued message with the job that sent it, oldest first.
  std::vector<ReceivedJobMessage> drain_with_senders();

 private:
  friend std::pair<JobSender, JobReceiver> make_job_channel();
  explicit JobReceiver(std::shared_ptr<detail::ChannelState> state) : state_(std::move(state)) {}
  void close();
  std::shared_ptr<detail::ChannelState> state_;
};

std::pair<JobSender, JobReceiver> make_job_channel();

// Sends the text as a progress message; a send to a closed window is ignored.
void send_progress(const JobSender& sender, std::string text);

// The progress sink of a job: send_progress on its sender.
ProgressSink progress_sink(JobSender sender);

}  // namespace orv2::desktop::jobs
