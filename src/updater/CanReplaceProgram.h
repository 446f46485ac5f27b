#pragma once

#include <filesystem>
#include <functional>

// Whether this user may write the file or folder (access(2) with W_OK).
bool UserMayWrite(const std::filesystem::path &path);

// True when the updater, running as this user, could put a new version in the program's
// place: the user may write the program's file and its folder, where the backup and the
// new version are written. A program installed for all users (under /usr/local, say) or
// kept in a folder the user cannot write is not; it only announces newer versions.
bool CanReplaceProgram(
    const std::filesystem::path &program,
    const std::function<bool(const std::filesystem::path &)> &mayWrite = UserMayWrite);
