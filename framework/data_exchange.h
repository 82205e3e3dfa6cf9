// Dialog data exchange: moves values between a page's members and its controls,
// in the direction the exchange was made for.
#pragma once

#include <string>

#include "platform/platform.h"

class CDataExchange {
 public:
  CDataExchange(platform::WindowHandle dialog, bool saveAndValidate)
      : m_hDialog(dialog), m_bSaveAndValidate(saveAndValidate) {}

  platform::WindowHandle m_hDialog;
  // True: from the controls into the members; false: into the controls.
  bool m_bSaveAndValidate;
};

// A text control and a string.
void DDX_Text(CDataExchange* dx, int controlId, std::string& value);
// A check box and a flag held as 0 or 1: any other value shows as ticked, and
// reading back stores 0 or 1.
void DDX_Check(CDataExchange* dx, int controlId, int& value);
