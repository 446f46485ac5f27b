#include "ui/ReadSettingsAtStart.h"

#include "app/ProfileFile.h"
#include "app/SettingsValues.h"
#include "app/WorkPaths.h"

// Only the keys the main window itself depends on; the full start-up read of the
// settings file takes this place once it is available.
void ReadSettingsAtStart(int localeLanguage)
{
    const ProfileFile profile(Paths.SettingsPath);
    const auto flag = [&](const char *key, int fallback) {
        return profile.ReadInt("Advance", key, fallback) != 0 ? 1 : 0;
    };
    Settings.Language = profile.ReadInt("Advance", "Language", localeLanguage);
    Settings.ForceUpgrade = flag("ForceUpgrade", 0);
    Settings.AutoUpgrade = flag("AutoUpgrade", 1);
    Settings.AutoConfirm = flag("AutoConfirm", 0);
    Settings.UnitMode = profile.ReadInt("Current", "UnitMode", 0);
    Settings.Height = profile.ReadInt("Personal", "Height", 0);
    Settings.Weight = profile.ReadInt("Personal", "Weight_g", 0);
    if (Settings.Weight == 0)
        Settings.Weight = profile.ReadInt("Personal", "Weight", 0) * 1000;
    Settings.StepSize = profile.ReadInt("Personal", "StepSize", 0);
}
