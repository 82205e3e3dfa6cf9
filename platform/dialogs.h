// The dialog side of the seam: controls of a property page, tooltips, control
// colours, and the few facts about the machine that the configuration pages
// show. The Windows side works on the real dialogs; the host side keeps a small
// record of controls that tests set and read (platform/host/dialogs_control.h).
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace platform {

// Messages a page's dialog receives besides the sheet's notifications, and the
// notification codes of commands, with the platform's numbers.
namespace dlg {
// wParam: notification code in the high word, control id in the low word;
// lParam: the control's window.
constexpr std::uint32_t Command = 0x0111;
// The control-colour requests, one message per kind of control. wParam: the
// control's device context; lParam: the control's window.
constexpr std::uint32_t CtlColorFirst = 0x0132;  // WM_CTLCOLORMSGBOX
constexpr std::uint32_t CtlColorLast = 0x0138;   // WM_CTLCOLORSTATIC
// Kinds of control-colour request: the message less CtlColorFirst.
constexpr std::uint32_t CtlColorEdit = 1, CtlColorButton = 3, CtlColorStatic = 6;
// Notification codes.
constexpr std::uint32_t ButtonClicked = 0x0000;  // BN_CLICKED
constexpr std::uint32_t EditSetFocus = 0x0100;   // EN_SETFOCUS
}  // namespace dlg

// A page that also hears the messages of its own dialog (commands from its
// controls, control-colour requests). The Windows sheet hands such pages every
// message that is not one of the sheet's notifications.
class DialogPageEvents : public PropertyPageEvents {
 public:
  // True when the page handled the message; result is then its answer (for a
  // control-colour request, the brush).
  virtual bool OnPageMessage(WindowHandle page, std::uint32_t message, std::uintptr_t wParam,
                             std::intptr_t lParam, std::intptr_t& result) = 0;
};

// ---- Controls of a dialog ----------------------------------------------------------
// The control's window, 0 when the dialog has no control of that id.
WindowHandle GetDialogItem(WindowHandle dialog, int controlId);
std::string GetControlText(WindowHandle dialog, int controlId);
bool SetControlText(WindowHandle dialog, int controlId, const std::string& text);
bool IsButtonChecked(WindowHandle dialog, int controlId);
void CheckButton(WindowHandle dialog, int controlId, bool checked);
void EnableControl(WindowHandle control, bool enable);
void SetKeyboardFocus(WindowHandle control);

// Sliders (track bars). The range is set minimum first, then maximum, without
// redrawing; the position is set with redrawing. The platform holds a position
// outside the range at the nearer end.
void SetSliderRange(WindowHandle dialog, int controlId, std::int32_t minimum, std::int32_t maximum);
void SetSliderPosition(WindowHandle dialog, int controlId, std::int32_t position);
std::int32_t GetSliderPosition(WindowHandle dialog, int controlId);

// ---- Control colours -----------------------------------------------------------------
// The brush the dialog would answer a control-colour request with by itself,
// having set the device context's colours as it would.
GdiObject DefaultControlColor(WindowHandle dialog, std::uint32_t message, DcHandle dc, WindowHandle control);
void SetControlTextColor(DcHandle dc, std::uint32_t color);

// ---- Tooltips --------------------------------------------------------------------------
// A tooltip control for the window, with no style beyond the platform's own; 0
// on failure. It goes when the window's top-level window goes.
WindowHandle CreateToolTip(WindowHandle parent);
// A tool identified by the control's window. The tooltip subclasses the control
// and watches its mouse messages itself; the text is copied.
bool AddControlTool(WindowHandle toolTip, WindowHandle parent, WindowHandle control, const std::string& text);

// ---- The machine, as the Animation page reports it ----------------------------------------
// Bits per pixel of a device context on the window's client area; 0 when
// there is none.
std::int32_t WindowBitsPerPixel(WindowHandle window);
// Whether "ddraw.dll" loads from the system directory and exports
// "DirectDrawCreate". The library is freed again at once; nothing is created.
bool IsDirectDrawAvailable();
// Opens a web address in the user's browser, maximised; false when nothing started.
bool OpenWebAddress(const std::string& address);

}  // namespace platform
