#include "settings/settings.h"
#include "config/pages.h"
#include "platform/dialogs.h"

namespace {
constexpr const char* kUseAnimationTip = "Select this to animate the colors";
// The controls that only matter where colour animation can work. The "More
// often" label is the page's only control without a number of its own.
constexpr int kAnimationControls[] = {IDC_USE_ANIMATION, IDC_ANIMATION, IDC_ANIMATION_LABEL, IDC_STATIC, IDC_RESET};
}  // namespace

BEGIN_PAGE_MESSAGE_MAP(CAnimationPage, CPropertyPage)
  ON_BN_CLICKED(IDC_RESET, OnResetToDefaults)
  ON_BN_CLICKED(IDC_HELP_BUTTON, OnHelp)
END_PAGE_MESSAGE_MAP()

CAnimationPage::CAnimationPage(CPageContext& context)
    : CPropertyPage(IDD_ANIMATION), useAnimation(context.PageSettings().GetUseAnimation() ? 1 : 0), context(context) {}

void CAnimationPage::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_ANIMATION_INFO, infoText);
  DDX_Check(dx, IDC_USE_ANIMATION, useAnimation);
}

bool CAnimationPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // The case is decided once; a change of display mode while the sheet is open goes unnoticed.
  const DisplayCase shown = ChooseDisplayCase(platform::WindowBitsPerPixel(m_hWnd), context.GetPlatformId(),
                                              platform::IsDirectDrawAvailable);
  infoText = shown.text;
  if (!shown.animationControlsEnabled) {
    for (int id : kAnimationControls) {
      if (platform::WindowHandle control = GetDlgItem(id)) platform::EnableControl(control, false);
    }
  }
  UpdateData(false);
  CPageSliders sliders(*this);
  ShowAnimationSetting(sliders, context.PageSettings());
  toolTip.Create(m_hWnd);
  toolTip.AddTool(GetDlgItem(IDC_USE_ANIMATION), kUseAnimationTip);
  toolTip.AddTool(GetDlgItem(IDC_ANIMATION), AnimationSlider().toolTip);
  return true;
}

void CAnimationPage::OnOK() {
  // The sheet's kill-active exchange has already read the check box into the flag.
  CPageSliders sliders(*this);
  StoreAnimationSettings(sliders, context.PageSettings(), useAnimation);
  CPropertyPage::OnOK();
}

void CAnimationPage::OnResetToDefaults() {
  CPageSliders sliders(*this);
  ShowAnimationDefault(sliders);
  useAnimation = CSettings::DefaultUseAnimation() ? 1 : 0;
  UpdateData(false);
}

void CAnimationPage::OnHelp() { context.LaunchHelp(); }
