// The product version text and the platform id.
#include "app/saver_app_version.h"

#include "app/saver_app.h"
#include "platform/platform.h"

std::string ProductVersionText(const std::string& stored) {
  std::string version;
  for (char c : stored) {
    if (c == '\0') break;
    if (c == ' ') continue;
    version += (c == ',') ? '.' : c;
  }
  return version;
}

std::string CSaverApp::GetProductVersion() {
  auto stored = platform::ReadOwnVersionString("\\StringFileInfo\\040904b0\\ProductVersion");
  return stored ? ProductVersionText(*stored) : std::string();
}

std::int32_t CSaverApp::GetPlatformId() { return platform::GetPlatformId(); }
