// The monitors of the desktop on Windows.
#include <windows.h>

#include "platform/platform.h"

namespace platform {
namespace {
using EnumMonitorsFunction = BOOL(WINAPI*)(HDC, LPCRECT, MONITORENUMPROC, LPARAM);
using MonitorInfoFunction = BOOL(WINAPI*)(HMONITOR, LPMONITORINFO);

struct Enumeration {
  MonitorInfoFunction monitorInfo;
  std::vector<MonitorArea>* monitors;
};

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  auto& enumeration = *reinterpret_cast<Enumeration*>(data);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (enumeration.monitorInfo(monitor, &info)) {
    const RECT& r = info.rcMonitor;
    enumeration.monitors->push_back({Rect{r.left, r.top, r.right, r.bottom}, (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
  }
  return enumeration.monitors->size() < 64;  // more than any desktop has
}
}  // namespace

std::vector<MonitorArea> EnumerateMonitors() {
  std::vector<MonitorArea> monitors;
  // Windows 95 and NT 4 have no monitor functions: look them up, do not link them.
  HMODULE user = GetModuleHandleA("user32.dll");
  if (user == nullptr) return monitors;
  auto enumerate = reinterpret_cast<EnumMonitorsFunction>(reinterpret_cast<void*>(GetProcAddress(user, "EnumDisplayMonitors")));
  auto monitorInfo = reinterpret_cast<MonitorInfoFunction>(reinterpret_cast<void*>(GetProcAddress(user, "GetMonitorInfoA")));
  if (enumerate == nullptr || monitorInfo == nullptr) return monitors;
  Enumeration enumeration{monitorInfo, &monitors};
  if (!enumerate(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&enumeration))) monitors.clear();
  return monitors;
}

}  // namespace platform
