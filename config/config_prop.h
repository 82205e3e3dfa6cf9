// The configuration sheet.
#pragma once

#include "framework/property_sheet.h"

class CConfigProp : public CPropertySheet {
 public:
  CConfigProp(const char* caption, CWnd* owner, unsigned startPage);
};
