#pragma once

#include <filesystem>
#include <string_view>

// What the exit hand-over did.
enum class HandOver {
    NotWanted,      // no complete download, or automatic upgrades are off
    PackageManaged, // the package manager installed the program and brings new versions
    WriteFailed,    // the updater file could not be written; nothing was started
    StartFailed,    // written, but it could not be started
    Started,
};

// The last act of the program, after the main window has closed: when a new version is
// ready and `autoUpgrade` is non-zero, writes the updater image to
// "tmp/StridonUpdater.BIN" (executable, replacing an older one whole) and starts it in
// its own session with the working folder as its current directory. The updater is
// told this process's id and program file through its environment; it waits for this
// process to end before it replaces the program. `startedPid`, when given, receives
// the updater's process id.
HandOver HandOverToUpdater(const std::filesystem::path &workFolder, int autoUpgrade,
                           bool updateReady, std::string_view updaterImage,
                           int *startedPid = nullptr);
