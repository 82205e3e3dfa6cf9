// Start-up work in the browser: the page has one thread, so the work runs to
// its end in the constructor and the start-up keeps its order.
#include "platform/host/side_tasks.h"
#include "platform/platform.h"

namespace platform {

namespace host {
void WaitForSideTasks() {}  // nothing ever runs beside the page's one thread
}  // namespace host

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
