#include "linux/run_settings.h"

#include "app/saver_app.h"
#include "platform/host/host_control.h"

namespace host = platform::host;

namespace {
const platform::ProfileSection kConfig{"Tolvane", "Mirrowen2", "Config"};
}  // namespace

void ReadRunSettings(CSaverApp& app, SettingsSource source, const std::vector<SettingOverride>& overrides) {
  // The record reads from a copy, so nothing of the run reaches the file.
  static host::MemoryProfileStore store;
  store = host::MemoryProfileStore();
  if (source == SettingsSource::File) {
    host::FileProfileStore file(host::DefaultProfilePath(kConfig.company, kConfig.application));
    for (const auto& [key, value] : file.Read(kConfig)) store.Put(kConfig, key, value);
  }
  host::UseProfileStore(&store);
  app.ReadSettings();
  ApplySettingOverrides(*app.settings, overrides);
}

void EndRunSettings() { host::UseProfileStore(nullptr); }
