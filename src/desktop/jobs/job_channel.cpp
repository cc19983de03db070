/*
 * Backs the channel with one shared state: a mutex-guarded deque of job-stamped messages and a
 * flag set when the receiver closes. Senders append under the lock unless the flag is set, and the
 * receiver pops one message or takes the whole queue under the same lock.
 */
#include "desktop/jobs/job_channel.hpp"

namespace orv2::desktop::jobs {

bool JobSender::send(JobMessage message) const {
  const std::scoped_lock guard(state_->lock);
  if (state_->receiver_gone) return false;
  state_->queue.push_back({job_, std::move(message)});
  return true;
}

JobSender JobSender::for_job(std::uint64_t job) const { return JobSender(state_, job); }

JobReceiver& JobReceiver::operator=(JobReceiver&& other) noexcept {
  if (this != &other) {
    // Closes this receiver's own channel before taking the other's state, so senders on it fail
    // instead of queueing unread.
    close();
    state_ = std::move(other.state_);
  }
  return *this;
}

JobReceiver::~JobReceiver() { close(); }

void JobReceiver::close() {
  if (!state_) return;
  // The queued messages are swapped into this local deque and destroyed after the lock is
  // released, so senders do not wait on their destructors.
  std::deque<ReceivedJobMessage> dropped;
  {
    const std::scoped_lock guard(state_->lock);
    state_->receiver_gone = true;
    dropped.swap(state_->queue);
  }
  // With state_ null, a later close, such as from the destructor of a moved-from receiver, returns
  // at once.
  state_.reset();
}

std::optional<JobMessage> JobReceiver::try_receive() {
  const std::scoped_lock guard(state_->lock);
  if (state_->queue.empty()) return std::nullopt;
  JobMessage message = std::move(state_->queue.front().message);
  state_->queue.pop_front();
  return message;
}

std::vector<JobMessage> JobReceiver::drain() {
  std::vector<JobMessage> messages;
  for (ReceivedJobMessage& received : drain_with_senders()) messages.push_back(std::move(received.message));
  return messages;
}

std::vector<ReceivedJobMessage> JobReceiver::drain_with_senders() {
  std::deque<ReceivedJobMessage> taken;
  {
    const std::scoped_lock guard(state_->lock);
    // One locked swap takes the whole queue and leaves it empty for new sends.
    taken.swap(state_->queue);
  }
  return {std::make_move_iterator(taken.begin()), std::make_move_iterator(taken.end())};
}

std::pair<JobSender, JobReceiver> make_job_channel() {
  auto state = std::make_shared<detail::ChannelState>();
  // Both ends share one state; the first sender stamps job 0.
  return {JobSender(state, 0), JobReceiver(state)};
}

void send_progress(const JobSender& sender, std::string text) {
  sender.send(JobMessage{JobMessage::Progress{std::move(text)}});
}

ProgressSink progress_sink(JobSender sender) {
  return [sender = std::move(sender)](std::string_view text) { send_progress(sender, std::string(text)); };
}

}  // namespace orv2::desktop::jobs
