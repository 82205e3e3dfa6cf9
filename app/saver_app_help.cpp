// Opening the help document in the user's browser.
#include "app/saver_app.h"
#include "settings/settings.h"
#include "platform/platform.h"

namespace {
constexpr const char* kHelpFileName = "mirrowen.htm";
}

void CSaverApp::LaunchHelp() {
  // The folder is expected to end in a separator; none is inserted.
  const std::string path = (settings ? settings->GetInstallFolder() : std::string()) + kHelpFileName;
  if (!platform::PathExists(path)) {
    ShowErrorBox("Sorry, could not find help file " + path + ". It may be installed in another folder.");
    return;
  }
  if (!platform::ShellOpen(path)) {
    ShowErrorBox("Sorry, could not launch browser to view help file " + path);
  }
}
