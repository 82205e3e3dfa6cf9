// Start-up work that runs on threads of its own on the host.
#pragma once

namespace platform::host {

// Waits until no start-up work runs beside the caller any more: before a fake
// or simulated clock takes over, so that no other thread reads it.
void WaitForSideTasks();

}  // namespace platform::host
