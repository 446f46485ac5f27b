#include "update/UpdateContext.h"

#include "app/WorkPaths.h"
#include "state/SettingsValues.h"
#include "updater/CanReplaceProgram.h"
#include "updater/InstalledByPackageManager.h"
#include "updater/checks/BuiltInUpdateKey.h"

#include <system_error>

UpdateContext ProgramUpdateContext()
{
    UpdateContext context;
    context.WorkFolder = Paths.WorkFolder;
    context.SettingsPath = Paths.SettingsPath;
    std::error_code ec;
    context.ProgramPath = std::filesystem::read_symlink("/proc/self/exe", ec);
    context.ForceUpgrade = Settings.ForceUpgrade;
    context.AutoConfirm = Settings.AutoConfirm;
    context.Language = Settings.Language;
    context.PublicKey = BuiltInUpdateKey();
    context.TestKey = BuiltInKeyIsTestKey();
    context.AnnounceOnly = OnlyAnnouncesUpdates(context.ProgramPath);
    return context;
}

bool OnlyAnnouncesUpdates(const std::filesystem::path &program)
{
    return !CanReplaceProgram(program) || InstalledByPackageManager(program);
}
