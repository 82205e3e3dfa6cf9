// Start-up work on the host: on a thread of its own, so the drawing need not
// wait for it; under a test's fake clock in line, so the clock's reads stay in
// the order the test scripted.
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/host/test_control.h"
#include "platform/host/side_tasks.h"
#include "platform/platform.h"

namespace platform {
namespace {
// How many tasks run on threads of their own; a clock switch waits for none.
std::mutex runningMutex;
std::condition_variable runningChanged;
int running = 0;
}  // namespace

namespace host {
void WaitForSideTasks() {
  std::unique_lock lock(runningMutex);
  runningChanged.wait(lock, [] { return running == 0; });
}
}  // namespace host

struct SideTask::State {
  std::atomic<bool> cancel{false};
  std::atomic<bool> done{false};
  std::thread thread;
};

SideTask::SideTask(std::function<void(const std::atomic<bool>& cancel)> work) : state_(std::make_unique<State>()) {
  State* state = state_.get();
  auto run = [state, work = std::move(work)] {
    work(state->cancel);
    state->done.store(true, std::memory_order_release);
  };
  if (host::IsClockFake()) {
    run();
    return;
  }
  {
    std::lock_guard lock(runningMutex);
    ++running;
  }
  try {
    state->thread = std::thread([run] {
      run();
      std::lock_guard lock(runningMutex);
      --running;
      runningChanged.notify_all();
    });
  } catch (const std::system_error&) {
    {
      std::lock_guard lock(runningMutex);
      --running;
    }
    run();  // no thread to be had: the work runs first, as on Windows
  }
}

SideTask::~SideTask() {
  state_->cancel = true;
  Wait();
}

bool SideTask::Done() const { return state_->done.load(std::memory_order_acquire); }

void SideTask::Wait() {
  if (state_->thread.joinable()) state_->thread.join();
}

}  // namespace platform
