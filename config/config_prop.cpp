#include "config/config_prop.h"

#include "app/saver_app.h"

CSettings& PageSettings() { return *SaverApp().settings; }

CConfigProp::CConfigProp(const char* text, CWnd* ownerWindow, unsigned start)
    : CPropertySheet(text, ownerWindow, start) {
  AddPage(&generalPage);
  AddPage(&animationPage);
  AddPage(&infoPage);
}

void CSaverApp::ShowConfigProp(CWnd* owner) {
  CConfigProp sheet("Mirrowen Screensaver", owner, 0);
  sheet.DoModal();
}
