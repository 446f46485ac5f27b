/*
 * Gathers the running program's update context from the global paths, the settings and the
 * built-in key, and decides how new versions reach it.
 */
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
    // The program's file comes from the /proc/self/exe link. When the link cannot be read the path
    // stays empty, and DownloadNewVersion then finds no length and does not start.
    context.ProgramPath = std::filesystem::read_symlink("/proc/self/exe", ec);
    context.ForceUpgrade = Settings.ForceUpgrade;
    context.AutoConfirm = Settings.AutoConfirm;
    context.Language = Settings.Language;
    context.PublicKey = BuiltInUpdateKey();
    context.TestKey = BuiltInKeyIsTestKey();
    context.Route = RouteOfNewVersions(context.ProgramPath);
    return context;
}

NewVersionRoute RouteOfNewVersions(const std::filesystem::path &program,
                                   const std::filesystem::path &fileList)
{
    // Package-manager ownership is checked first, so a program the package manager installed is
    // never downloaded over, even when its file is writable.
    if (InstalledByPackageManager(program, fileList))
        return NewVersionRoute::PackageManager;
    return CanReplaceProgram(program) ? NewVersionRoute::Download : NewVersionRoute::Reinstall;
}
