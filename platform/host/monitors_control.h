// The host's monitors, for tests: by default the one primary screen of the
// emulated display.
#pragma once

#include <vector>

#include "platform/platform.h"

namespace platform::host {

// The monitors EnumerateMonitors reports from now on; an empty list puts back
// the default of the primary screen alone.
void SetMonitors(std::vector<MonitorArea> monitors);

}  // namespace platform::host
