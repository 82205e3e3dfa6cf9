// Display-mode switching on the host: an emulated display that can run as an
// 8-bit palette device and back, with fakes of both system ways to switch it.
#include "platform/display_mode.h"
#include "platform/host/test_control.h"

namespace platform {
namespace {
host::DisplayModeFakes fakes;

void Note(const std::string& call) {
  if (host::IsRecordingCalls()) fakes.calls.push_back(call);
}
}  // namespace

struct DisplaySettings::Record {
  int bits = 0;
};

DisplaySettings::DisplaySettings() : record(std::make_unique<Record>()) {}
DisplaySettings::~DisplaySettings() = default;

bool DisplaySettings::ReadCurrent() {
  Note("EnumDisplaySettings");
  if (!fakes.settingsReadable) return false;
  record->bits = host::Display() == host::DisplayKind::Palette8 ? 8 : 32;
  return true;
}

void DisplaySettings::AskForEightBits() { record->bits = 8; }

std::int32_t DisplaySettings::Test() {
  Note("ChangeDisplaySettings test");
  return fakes.testResult;
}

std::int32_t DisplaySettings::Apply() {
  Note("ChangeDisplaySettings");
  if (fakes.changeResult == 0 && record->bits == 8) host::SwitchDisplayKind(host::DisplayKind::Palette8);
  return fakes.changeResult;
}

void RestoreRegistryDisplayMode() {
  Note("ChangeDisplaySettings restore");
  host::SwitchDisplayKind(host::DisplayKind::Direct32);
}

struct DirectDrawDisplay::State {
  bool created = false;
};

DirectDrawDisplay::DirectDrawDisplay() : state(std::make_unique<State>()) {}

DirectDrawDisplay::~DirectDrawDisplay() {
  if (state->created) Note("DirectDraw release");
}

bool DirectDrawDisplay::Create() {
  Note("DirectDrawCreate");
  state->created = fakes.directDrawPresent;
  return state->created;
}

bool DirectDrawDisplay::GetDisplayMode(std::uint32_t& width, std::uint32_t& height, std::uint32_t& bitsPerPixel) {
  Note("GetDisplayMode");
  width = static_cast<std::uint32_t>(ScreenWidth());
  height = static_cast<std::uint32_t>(ScreenHeight());
  bitsPerPixel = host::Display() == host::DisplayKind::Palette8 ? 8 : fakes.directDrawBits;
  return fakes.directDrawModeReadable;
}

bool DirectDrawDisplay::SetCooperativeLevel(WindowHandle, std::uint32_t flags) {
  Note("SetCooperativeLevel " + std::to_string(flags));
  return fakes.cooperativeLevelWorks;
}

bool DirectDrawDisplay::SetDisplayMode(std::uint32_t, std::uint32_t, std::uint32_t bitsPerPixel) {
  Note("SetDisplayMode " + std::to_string(bitsPerPixel));
  if (!fakes.setModeWorks) return false;
  if (bitsPerPixel == 8) host::SwitchDisplayKind(host::DisplayKind::Palette8);
  return true;
}

bool DirectDrawDisplay::RestoreDisplayMode() {
  Note("RestoreDisplayMode");
  host::SwitchDisplayKind(host::DisplayKind::Direct32);
  return true;
}

namespace host {
DisplayModeFakes& DisplayModes() { return fakes; }
}  // namespace host
}  // namespace platform
