/*
 * Resolves the per-user data folder from XDG_DATA_HOME or the home folder; nothing is created on
 * disk.
 */
#include "app/UserDataFolder.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace
{

constexpr char FolderName[] = "stridon2";

std::filesystem::path HomeFolder(const char *home)
{
    // An empty HOME counts as unset, just as a null one does.
    if (home && *home)
        return home;
    if (const passwd *entry = ::getpwuid(::getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    // "/" is the last resort when neither HOME nor the password entry gives a folder.
    return "/";
}

} // namespace

std::filesystem::path UserDataFolder(const char *xdgDataHome, const char *home)
{
    // A relative or empty XDG_DATA_HOME falls through to the home-based path.
    if (xdgDataHome && *xdgDataHome && std::filesystem::path(xdgDataHome).is_absolute())
        return std::filesystem::path(xdgDataHome) / FolderName;
    return HomeFolder(home) / ".local" / "share" / FolderName;
}

std::filesystem::path UserDataFolder()
{
    return UserDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}
