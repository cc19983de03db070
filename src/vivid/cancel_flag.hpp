#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace orv2::vivid {

// A flag shared between the desktop and one background job: copies share one state. The desktop
// sets it to ask the job to stop; the job reads it between its steps. Setting it cannot be undone.
class CancelFlag {
 public:
  CancelFlag() : state_(std::make_shared<State>()) {}

  // A flag that sets itself when it is read for the (reads + 1)-th time: for tests that cancel a
  // job at each of the places where it looks, in turn.
  static CancelFlag set_on_read(std::uint64_t reads) {
    CancelFlag flag;
    flag.state_->reads_left.store(static_cast<std::int64_t>(reads), std::memory_order_relaxed);
    return flag;
  }

  void cancel() const { state_->cancelled.store(true, std::memory_order_relaxed); }
  bool is_cancelled() const {
    if (state_->reads_left.load(std::memory_order_relaxed) >= 0 &&
        state_->reads_left.fetch_sub(1, std::memory_order_relaxed) == 0) {
      cancel();
    }
    return state_->cancelled.load(std::memory_order_relaxed);
  }

 private:
  struct State {
    std::atomic<bool> cancelled{false};
    std::atomic<std::int64_t> reads_left{-1};  // reads before the flag sets itself; negative: never
  };
  std::shared_ptr<State> state_;
};

}  // namespace orv2::vivid
