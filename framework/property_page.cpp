#include "framework/property_page.h"

bool CPropertyPage::UpdateData(bool saveAndValidate) {
  CDataExchange dx(m_hWnd, saveAndValidate);
  DoDataExchange(&dx);
  return true;
}

bool CPropertyPage::OnInitDialog() { return UpdateData(false); }

bool CPropertyPage::OnKillActive() { return UpdateData(true); }

platform::GdiObject CPropertyPage::OnCtlColor(platform::DcHandle dc, platform::WindowHandle control,
                                              std::uint32_t kind) {
  return platform::DefaultControlColor(m_hWnd, platform::dlg::CtlColorFirst + kind, dc, control);
}

const PageMessageMap* CPropertyPage::GetPageMessageMap() const {
  static const PageMessageMapEntry entries[] = {{0, 0, 0, 0, nullptr}};
  static const PageMessageMap map{nullptr, entries};
  return &map;
}

void CPropertyPage::OnPageInit(platform::WindowHandle page) {
  m_hWnd = page;
  OnInitDialog();
}

void CPropertyPage::OnPageApply() {
  // A page that was never shown has nothing of the user's to store.
  if (m_hWnd != 0) OnOK();
}

bool CPropertyPage::OnPageMessage(platform::WindowHandle, std::uint32_t message, std::uintptr_t wParam,
                                  std::intptr_t lParam, std::intptr_t& result) {
  const auto code = static_cast<std::uint32_t>((wParam >> 16) & 0xFFFF);
  const auto controlId = static_cast<int>(wParam & 0xFFFF);
  for (const PageMessageMap* map = GetPageMessageMap(); map != nullptr; map = map->base) {
    for (const PageMessageMapEntry* entry = map->entries; entry->handler != nullptr; ++entry) {
      if (message < entry->firstMessage || message > entry->lastMessage) continue;
      if (message == platform::dlg::Command && (entry->code != code || entry->controlId != controlId)) continue;
      result = entry->handler(*this, message, wParam, lParam);
      return true;
    }
  }
  return false;
}
