#include "app/saver_app.h"
#include "platform/platform.h"

void CSaverApp::ShowErrorBox(const std::string& text) {
  platform::ShowMessageBox(platform::GetForegroundWindow(), text, "Error", platform::MessageIcon::Stop);
}
