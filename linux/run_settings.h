// The settings of one run on Linux: where they come from before the command
// line's, and the one way the command line's are put over them.
#pragma once

#include <vector>

#include "linux/setting_options.h"

class CSaverApp;

enum class SettingsSource {
  // The user's settings file: the desktop runs (a window, full screen) and
  // the renderer.
  File,
  // The defaults of the settings table, which the hack's .xml gives the
  // daemon's dialog too: the runs the daemon starts, whose dialog passes an
  // option only for a control away from its default, so what it shows draws.
  Defaults,
};

// Reads the run's settings into the application's record: the source's
// values, then the overrides in the order given. Nothing is written and no
// file is made; the record holds them until EndRunSettings.
void ReadRunSettings(CSaverApp& app, SettingsSource source, const std::vector<SettingOverride>& overrides);
// The per-user store again, for whatever runs after.
void EndRunSettings();
