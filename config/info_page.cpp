#include "app/saver_app.h"
#include "config/pages.h"

CInfoPage::CInfoPage() : CPropertyPage(IDD_INFORMATION) {
  title = "Mirrowen Screensaver v" + SaverApp().GetProductVersion();
}

bool CInfoPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  SetDlgItemText(IDC_INFO_TITLE, title);
  return true;
}
