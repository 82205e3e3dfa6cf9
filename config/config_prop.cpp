/*
 * Puts three pages, members that live as long as the sheet, into it in tab order.
 */
#include "config/config_prop.h"

CConfigProp::CConfigProp(CPageContext& context, const char* text, CWnd* ownerWindow, unsigned start)
    : CPropertySheet(text, ownerWindow, start), generalPage(context), animationPage(context), infoPage(context) {
  AddPage(&generalPage);
  AddPage(&animationPage);
  AddPage(&infoPage);
}
