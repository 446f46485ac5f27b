#pragma once

#include "updater/InstalledByPackageManager.h"
#include "updater/checks/UpdateKeys.h"

#include <QByteArray>
#include <QList>

#include <chrono>
#include <filesystem>

// How the online update reaches the update server.
struct UpdateNetworkOptions {
    // A transfer that receives nothing for this long is given up.
    std::chrono::milliseconds StallTimeout{30000};
    // The proxies of the system (environment and desktop settings); false goes straight
    // to the server.
    bool SystemProxies = true;
    // Certificate authorities trusted besides the system's (the tests' own), as PEM.
    QList<QByteArray> ExtraCaCertificatesPem;
};

// How a newer version reaches the program.
enum class NewVersionRoute {
    Download,       // the updater puts it in place of the program when it ends
    PackageManager, // the package manager installed the program and brings new versions
    Reinstall,      // the user may not replace the program's file: it is only announced
};

// Everything the update thread reads, copied when it starts, so that it never touches
// a value the user-interface thread may change meanwhile.
struct UpdateContext {
    std::filesystem::path WorkFolder;   // "tmp/" and the download lie below it
    std::filesystem::path SettingsPath; // UpdateURL is read here, [Update] written
    std::filesystem::path ProgramPath;  // the running program's own file
    int ForceUpgrade = 0;
    int AutoConfirm = 0;
    int Language = 0;            // at the start; UpdateStatus::Language follows later changes
    UpdatePublicKey PublicKey{}; // downloads must carry a signature made for this key
    bool TestKey = false;        // the key is the source tree's test key
    NewVersionRoute Route = NewVersionRoute::Download;
    UpdateNetworkOptions Network;
};

// The context of the running program: its paths, settings and built-in key.
UpdateContext ProgramUpdateContext();

// How newer versions reach the program at `program`: through the package manager that
// installed it, announced only when the updater could not replace it (the user may not
// write the file or its folder, or the file is gone), else downloaded.
// The package manager's file list is read from fileList.
NewVersionRoute RouteOfNewVersions(const std::filesystem::path &program,
                                   const std::filesystem::path &fileList = PackageFileList);
