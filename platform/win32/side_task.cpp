// Start-up work on Windows runs to its end before anything else, in the order
// the program has always started in.
#include "platform/platform.h"

namespace platform {

struct SideTask::State {
  std::atomic<bool> cancel{false};
};

SideTask::SideTask(std::function<void(const std::atomic<bool>& cancel)> work) : state_(std::make_unique<State>()) {
  work(state_->cancel);
}

SideTask::~SideTask() = default;

bool SideTask::Done() const { return true; }

void SideTask::Wait() {}

}  // namespace platform
