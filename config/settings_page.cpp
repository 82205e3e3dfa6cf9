#include "config/pages.h"

namespace {
constexpr const char* kResetTip = "Resets all the above controls to their default settings";
}

BEGIN_PAGE_MESSAGE_MAP(CSettingsPage, CPropertyPage)
  ON_BN_CLICKED(IDC_RESET, OnResetToDefaults)
  ON_BN_CLICKED(IDC_HELP_BUTTON, OnHelp)
END_PAGE_MESSAGE_MAP()

bool CSettingsPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  CPageSliders sliders(*this);
  ShowGeneralSettings(sliders, context.PageSettings());
  toolTip.Create(m_hWnd);
  for (const SliderRule& rule : GeneralSliders()) toolTip.AddTool(GetDlgItem(rule.controlId), rule.toolTip);
  toolTip.AddTool(GetDlgItem(IDC_RESET), kResetTip);
  return true;
}

void CSettingsPage::OnOK() {
  CPageSliders sliders(*this);
  StoreGeneralSettings(sliders, context.PageSettings());
  CPropertyPage::OnOK();
}

void CSettingsPage::OnResetToDefaults() {
  CPageSliders sliders(*this);
  ShowGeneralDefaults(sliders);
}

void CSettingsPage::OnHelp() { context.LaunchHelp(); }
