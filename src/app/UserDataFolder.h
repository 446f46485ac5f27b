#pragma once

#include <filesystem>

// The folder where a program started from the desktop's menu keeps its files:
// "$XDG_DATA_HOME/stridon2", or "~/.local/share/stridon2" when XDG_DATA_HOME is unset,
// empty or relative (the base directory rules ignore a relative one). `home` stands in
// for $HOME; when that is empty too, the user's home folder from the password database
// is taken. Nothing is created.
std::filesystem::path UserDataFolder(const char *xdgDataHome, const char *home);
// The same for this process's environment.
std::filesystem::path UserDataFolder();
