#include "framework/property_sheet.h"

#include "framework/wnd.h"
#include "platform/platform.h"

CPropertySheet::CPropertySheet(const char* text, CWnd* ownerWindow, unsigned start)
    : caption(text ? text : ""), owner(ownerWindow), startPage(start) {}

bool CPropertySheet::DoModal() {
  platform::PropertySheetDesc desc;
  desc.owner = CWnd::HandleOf(owner);
  desc.caption = caption;
  return platform::RunPropertySheet(desc);
}
