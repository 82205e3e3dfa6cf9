// The dialog side of the seam on the host: there are no dialogs, so controls are
// records that the pages write and tests read, with the track bar's rule that a
// position is held inside the range.
#include <algorithm>
#include <utility>

#include "platform/host/dialogs_control.h"

namespace platform {
namespace {
struct DialogState {
  // Never destroyed: page objects may still call in while the process ends.
  std::map<std::pair<WindowHandle, int>, host::FakeControl> controls;
  std::map<WindowHandle, std::pair<WindowHandle, int>> controlIds;
  std::map<WindowHandle, WindowHandle> toolTips;
  std::vector<host::ToolRecord> tools;
  std::vector<std::string> webAddresses;
  std::map<DcHandle, std::uint32_t> textColors;
  WindowHandle focused = 0;
  // Far from the host's own window handles.
  WindowHandle nextHandle = 0x70000000;
  std::int32_t bitsPerPixel = 32;
  bool directDraw = false;
  int directDrawProbes = 0;
};
DialogState& State() {
  static auto& state = *new DialogState;
  return state;
}

host::FakeControl& Control(WindowHandle dialog, int controlId) {
  auto [found, made] = State().controls.try_emplace({dialog, controlId});
  if (made) {
    found->second.window = State().nextHandle++;
    State().controlIds[found->second.window] = {dialog, controlId};
  }
  return found->second;
}

host::FakeControl* ControlOfWindow(WindowHandle control) {
  auto found = State().controlIds.find(control);
  if (found == State().controlIds.end()) return nullptr;
  return &State().controls[found->second];
}

void HoldInRange(host::FakeControl& c) {
  c.sliderPosition = std::max(c.sliderMinimum, std::min(c.sliderMaximum, c.sliderPosition));
}
}  // namespace

WindowHandle GetDialogItem(WindowHandle dialog, int controlId) {
  return dialog == 0 ? 0 : Control(dialog, controlId).window;
}

std::string GetControlText(WindowHandle dialog, int controlId) { return Control(dialog, controlId).text; }

bool SetControlText(WindowHandle dialog, int controlId, const std::string& text) {
  Control(dialog, controlId).text = text;
  return true;
}

bool IsButtonChecked(WindowHandle dialog, int controlId) { return Control(dialog, controlId).checked; }

void CheckButton(WindowHandle dialog, int controlId, bool checked) { Control(dialog, controlId).checked = checked; }

void EnableControl(WindowHandle control, bool enable) {
  if (host::FakeControl* c = ControlOfWindow(control)) c->enabled = enable;
}

void SetKeyboardFocus(WindowHandle control) { State().focused = control; }

void SetSliderRange(WindowHandle dialog, int controlId, std::int32_t minimum, std::int32_t maximum) {
  host::FakeControl& c = Control(dialog, controlId);
  c.sliderMinimum = minimum;
  c.sliderPosition = std::max(c.sliderPosition, minimum);
  c.sliderMaximum = maximum;
  c.sliderPosition = std::min(c.sliderPosition, maximum);
  c.sliderCalls.push_back("range");
}

void SetSliderPosition(WindowHandle dialog, int controlId, std::int32_t position) {
  host::FakeControl& c = Control(dialog, controlId);
  c.sliderPosition = position;
  HoldInRange(c);
  c.sliderCalls.push_back("position");
}

std::int32_t GetSliderPosition(WindowHandle dialog, int controlId) { return Control(dialog, controlId).sliderPosition; }

GdiObject DefaultControlColor(WindowHandle, std::uint32_t, DcHandle, WindowHandle) {
  return host::kDefaultControlBrush;
}

void SetControlTextColor(DcHandle dc, std::uint32_t color) { State().textColors[dc] = color; }

WindowHandle CreateToolTip(WindowHandle parent) {
  const WindowHandle toolTip = State().nextHandle++;
  State().toolTips[toolTip] = parent;
  return toolTip;
}

bool AddControlTool(WindowHandle toolTip, WindowHandle parent, WindowHandle control, const std::string& text) {
  if (State().toolTips.count(toolTip) == 0 || control == 0) return false;
  State().tools.push_back({toolTip, parent, control, text});
  return true;
}

std::int32_t WindowBitsPerPixel(WindowHandle) { return State().bitsPerPixel; }

bool IsDirectDrawAvailable() {
  ++State().directDrawProbes;
  return State().directDraw;
}

bool OpenWebAddress(const std::string& address) {
  State().webAddresses.push_back(address);
  return true;
}

namespace host {
FakeControl* FindControl(WindowHandle dialog, int controlId) {
  auto found = State().controls.find({dialog, controlId});
  return found == State().controls.end() ? nullptr : &found->second;
}
void SetControlChecked(WindowHandle dialog, int controlId, bool checked) {
  Control(dialog, controlId).checked = checked;
}
void MoveSlider(WindowHandle dialog, int controlId, std::int32_t position) {
  FakeControl& c = Control(dialog, controlId);
  c.sliderPosition = position;
  HoldInRange(c);
}
std::map<WindowHandle, WindowHandle>& ToolTips() { return State().toolTips; }
std::vector<ToolRecord>& Tools() { return State().tools; }
WindowHandle FocusedControl() { return State().focused; }
std::vector<std::string>& OpenedWebAddresses() { return State().webAddresses; }
std::map<DcHandle, std::uint32_t>& TextColors() { return State().textColors; }
void SetBitsPerPixel(std::int32_t bitsPerPixel) { State().bitsPerPixel = bitsPerPixel; }
void SetDirectDrawAvailable(bool available) { State().directDraw = available; }
int DirectDrawProbes() { return State().directDrawProbes; }
void ResetDialogs() { State() = DialogState{}; }
}  // namespace host
}  // namespace platform
