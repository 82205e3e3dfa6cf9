#include "framework/property_sheet.h"

#include "framework/property_page.h"
#include "framework/wnd.h"
#include "platform/platform.h"

CPropertySheet::CPropertySheet(const char* text, CWnd* ownerWindow, unsigned start)
    : caption(text ? text : ""), owner(ownerWindow), startPage(start) {}

void CPropertySheet::AddPage(CPropertyPage* page) { pages.push_back(page); }

bool CPropertySheet::DoModal() {
  platform::PropertySheetDesc desc;
  desc.owner = CWnd::HandleOf(owner);
  desc.caption = caption;
  desc.startPage = startPage;
  for (CPropertyPage* page : pages) desc.pages.push_back({page->TemplateId(), page});
  const bool ok = platform::RunPropertySheet(desc);
  // The pages' windows went with the sheet.
  for (CPropertyPage* page : pages) page->m_hWnd = 0;
  return ok;
}
