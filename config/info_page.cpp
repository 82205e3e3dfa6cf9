/*
 * Shows the product title and an address field that acts as a link: it is coloured blue, and
 * gaining the focus opens the address.
 */
#include "config/maker.h"
#include "config/pages.h"
#include "platform/dialogs.h"

namespace {
constexpr const char* kWebAddressTip = "Click here to go to Tolvane's web site";
constexpr std::uint32_t kBlue = 0x00FF0000;  // red 0, green 0, blue 255
}  // namespace

BEGIN_PAGE_MESSAGE_MAP(CInfoPage, CPropertyPage)
  ON_WM_CTLCOLOR()
  ON_EN_SETFOCUS(IDC_WEB_ADDRESS, OnWebAddressFocus)
  ON_BN_CLICKED(IDC_HELP_BUTTON, OnHelp)
END_PAGE_MESSAGE_MAP()

CInfoPage::CInfoPage(CPageContext& context) : CPropertyPage(IDD_INFORMATION), context(context) {
  // Set before the window exists, so that the first data exchange already has it to show.
  title = "Mirrowen Screensaver v" + context.GetProductVersion();
}

void CInfoPage::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_INFO_TITLE, title);
  DDX_Text(dx, IDC_INFO_TEXT, text);
}

bool CInfoPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  toolTip.Create(m_hWnd);
  toolTip.AddTool(GetDlgItem(IDC_WEB_ADDRESS), kWebAddressTip);
  // Written straight to the control, because DoDataExchange does not carry this field.
  SetDlgItemText(IDC_WEB_ADDRESS, MAKER_WEB_DISPLAY);
  return true;
}

platform::GdiObject CInfoPage::OnCtlColor(platform::DcHandle dc, platform::WindowHandle control, std::uint32_t kind) {
  platform::GdiObject brush = CPropertyPage::OnCtlColor(dc, control, kind);
  // Read-only text boxes ask as static controls do.
  if (kind == platform::dlg::CtlColorStatic && control != 0 && control == GetDlgItem(IDC_WEB_ADDRESS)) {
    // Only the text colour changes; the brush stays the one the base class chose.
    platform::SetControlTextColor(dc, kBlue);
  }
  return brush;
}

// Focus stands in for a click, so reaching the field by keyboard opens the address too.
void CInfoPage::OnWebAddressFocus() {
  // The field never keeps the focus, so the next click tells again.
  platform::SetKeyboardFocus(GetDlgItem(IDC_HELP_BUTTON));
  platform::OpenWebAddress(MAKER_WEB_ADDRESS);
}

void CInfoPage::OnHelp() { context.LaunchHelp(); }
