#pragma once

#include <atomic>
#include <memory>

namespace orv2::vivid {

// A flag shared between the desktop and one background job: copies share one state. The desktop
// sets it to ask the job to stop; the job reads it between its steps. Setting it cannot be undone.
class CancelFlag {
 public:
  CancelFlag() : state_(std::make_shared<std::atomic<bool>>(false)) {}

  void cancel() const { state_->store(true, std::memory_order_relaxed); }
  bool is_cancelled() const { return state_->load(std::memory_order_relaxed); }

 private:
  std::shared_ptr<std::atomic<bool>> state_;
};

}  // namespace orv2::vivid
