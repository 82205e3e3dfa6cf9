// Start-up work in the browser. The page has one thread: the work waits until
// the page has shown its first picture and then runs to its end in one go
// (the run calls RunSideWork), or earlier when someone waits for it, or when
// a fake clock is about to take over (it measures the real one).
#include <algorithm>
#include <vector>

#include "platform/host/side_tasks.h"
#include "platform/platform.h"
#include "platform/web/page.h"

namespace platform {

namespace {
struct Work {
  std::function<void(const std::atomic<bool>& cancel)> run;
  std::atomic<bool> cancel{false};
  std::atomic<bool> done{false};
};

// The tasks not yet run, oldest first; made on first use, as the program's
// objects may start tasks before the entry point.
std::vector<Work*>& Pending() {
  static auto& pending = *new std::vector<Work*>;
  return pending;
}

void Forget(Work* work) {
  auto& pending = Pending();
  pending.erase(std::remove(pending.begin(), pending.end(), work), pending.end());
}

void RunNow(Work* work) {
  Forget(work);
  if (work->done) return;
  work->run(work->cancel);
  work->done.store(true, std::memory_order_release);
}
}  // namespace

struct SideTask::State {
  Work work;
};

namespace host {
void WaitForSideTasks() {
  while (!Pending().empty()) RunNow(Pending().front());
}
}  // namespace host

namespace web {
void RunSideWork() { host::WaitForSideTasks(); }
}  // namespace web

SideTask::SideTask(std::function<void(const std::atomic<bool>& cancel)> work) : state_(std::make_unique<State>()) {
  state_->work.run = std::move(work);
  Pending().push_back(&state_->work);
}

// A task that never ran is not started now: its result is no longer wanted.
SideTask::~SideTask() {
  state_->work.cancel = true;
  Forget(&state_->work);
}

bool SideTask::Done() const { return state_->work.done.load(std::memory_order_acquire); }

void SideTask::Wait() { RunNow(&state_->work); }

}  // namespace platform
