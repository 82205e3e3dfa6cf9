// The monitors of the host's emulated desktop.
#include "platform/host/monitors_control.h"

namespace platform {
namespace {
auto& reportedMonitors = *new std::vector<MonitorArea>;
}  // namespace

std::vector<MonitorArea> EnumerateMonitors() {
  if (!reportedMonitors.empty()) return reportedMonitors;
  return {MonitorArea{Rect{0, 0, ScreenWidth(), ScreenHeight()}, true}};
}

namespace host {
void SetMonitors(std::vector<MonitorArea> monitors) { reportedMonitors = std::move(monitors); }
}  // namespace host
}  // namespace platform
