#pragma once
// The settings' context as the application builds it from its records, for every caller of the
// configuration files and the settings dialogs (the system settings, "Merken" of the root
// attributes, the printer settings).
#include "settings/settings_context.h"

namespace zelm {

struct Zelm;

// References to the records and directories of z; the hooks of z.settingsHooks, with the INI
// file written by start-up's writer when no other is set.
SettingsContext MakeSettingsContext(Zelm& z);

}  // namespace zelm
