// The configuration sheet: General, Animation and Information pages.
#pragma once

#include "config/pages.h"
#include "framework/property_sheet.h"

class CConfigProp : public CPropertySheet {
 public:
  CConfigProp(CPageContext& context, const char* caption, CWnd* owner, unsigned startPage);

  CSettingsPage generalPage;
  CAnimationPage animationPage;
  CInfoPage infoPage;
};
