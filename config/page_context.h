// What the configuration pages need of the application: the settings record
// they edit, the help document, the product version and the platform family.
#pragma once

#include <cstdint>
#include <string>

class CSettings;

class CPageContext {
 public:
  virtual ~CPageContext() = default;
  virtual CSettings& PageSettings() = 0;
  // Opens the help document in the user's browser, or says why it cannot.
  virtual void LaunchHelp() = 0;
  virtual std::string GetProductVersion() = 0;
  // 0 Win32s, 1 the Windows 95 family, 2 the NT family.
  virtual std::int32_t GetPlatformId() = 0;
};
