// Controls of the host's dialog side (platform/dialogs.h), which tests use in
// place of the controls and machine facts that a Windows page would see.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace platform::host {

// One control of a page, as far as the pages touch it. On the host every id of
// a dialog names a control, made on first use, enabled, empty and unchecked.
struct FakeControl {
  WindowHandle window = 0;
  std::string text;
  bool checked = false;
  bool enabled = true;
  std::int32_t sliderMinimum = 0;
  std::int32_t sliderMaximum = 100;  // a fresh track bar's range
  std::int32_t sliderPosition = 0;
  // "range" and "position" calls, in order.
  std::vector<std::string> sliderCalls;
};
// The control, or null when nothing has touched it yet.
FakeControl* FindControl(WindowHandle dialog, int controlId);
// Sets what the user would have changed.
void SetControlChecked(WindowHandle dialog, int controlId, bool checked);
void MoveSlider(WindowHandle dialog, int controlId, std::int32_t position);

struct ToolRecord {
  WindowHandle toolTip;
  WindowHandle parent;
  WindowHandle control;
  std::string text;
};
// Tooltip controls made, by window, with the parent each was made for.
std::map<WindowHandle, WindowHandle>& ToolTips();
std::vector<ToolRecord>& Tools();

WindowHandle FocusedControl();
std::vector<std::string>& OpenedWebAddresses();
// The brush that DefaultControlColor answers with, and the text colour last set
// on each device context.
constexpr GdiObject kDefaultControlBrush = 0xB5B5;
std::map<DcHandle, std::uint32_t>& TextColors();

// The machine the Animation page looks at: 32 bits per pixel and no DirectDraw
// unless a test says otherwise. Every IsDirectDrawAvailable call is counted.
void SetBitsPerPixel(std::int32_t bitsPerPixel);
void SetDirectDrawAvailable(bool available);
int DirectDrawProbes();

// Forgets every control, tool and fact above.
void ResetDialogs();

}  // namespace platform::host
