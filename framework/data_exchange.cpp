#include "framework/data_exchange.h"

#include "platform/dialogs.h"

void DDX_Text(CDataExchange* dx, int controlId, std::string& value) {
  if (dx->m_bSaveAndValidate) {
    value = platform::GetControlText(dx->m_hDialog, controlId);
  } else {
    platform::SetControlText(dx->m_hDialog, controlId, value);
  }
}

void DDX_Check(CDataExchange* dx, int controlId, int& value) {
  if (dx->m_bSaveAndValidate) {
    value = platform::IsButtonChecked(dx->m_hDialog, controlId) ? 1 : 0;
  } else {
    platform::CheckButton(dx->m_hDialog, controlId, value != 0);
  }
}
