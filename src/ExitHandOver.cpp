/*
 * A package-managed install returns PackageManaged without asking the updater; any other passes
 * its arguments unchanged to HandOverToUpdater.
 */
#include "ExitHandOver.h"

HandOver ExitHandOver(bool packageManaged, const std::filesystem::path &workFolder, int autoUpgrade,
                      bool updateReady, std::string_view updaterImage)
{
    if (packageManaged)
        return HandOver::PackageManaged;
    return HandOverToUpdater(workFolder, autoUpgrade, updateReady, updaterImage);
}
