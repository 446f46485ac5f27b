/*
 * Searches for a device for the factory set-up. Removable drives D..Z are taken in letter order,
 * skipping any whose root holds a kept-clear folder. Each drive without a marker file is given
 * one, then tested, and the first that passes is returned. Failing that, bare disks are tried
 * through TestDiskInterface. DriveHoldsFolder compares normalised paths element by element.
 */
#include "device/FactoryScan.h"

#include "app/ShellHooks.h"
#include "device/FindRootFile.h"
#include "device/MarkerFile.h"
#include "device/TestDrive.h"
#include "platform/DiskInterfaces.h"
#include "platform/Volumes.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace fs = std::filesystem;

namespace
{

fs::path Normal(const fs::path &path)
{
    std::error_code ec;
    // weakly_canonical resolves the existing part of the path; on error the lexical form is used,
    // so the comparison still has a path to work on.
    fs::path normal = fs::weakly_canonical(path, ec);
    if (ec)
        normal = path.lexically_normal();
    // "a/b/" has an empty last element that "a/b" has not.
    if (!normal.empty() && normal.filename().empty())
        normal = normal.parent_path();
    return normal;
}

bool CanOpenForReading(const fs::path &file)
{
    // The test is an open for reading, so a marker that cannot be read counts as missing.
    if (std::FILE *handle = std::fopen(file.c_str(), "rb")) {
        std::fclose(handle);
        return true;
    }
    return false;
}

} // namespace

bool DriveHoldsFolder(const fs::path &driveRoot, const fs::path &folder)
{
    if (driveRoot.empty() || folder.empty())
        return false;
    const fs::path root = Normal(driveRoot);
    const fs::path inside = Normal(folder);
    // Example: root "E:/" matches folder "E:/work". Root "E:/a/b" with folder "E:/a" stops at "b"
    // before root.end(), so it gives false.
    const auto rootEnd =
        std::mismatch(root.begin(), root.end(), inside.begin(), inside.end()).first;
    return rootEnd == root.end();
}

char FactoryScan(DeviceLink &link, const std::vector<fs::path> &keptClear)
{
    const uint32_t drives = link.Drives->LogicalDrives();
    for (char letter = 'D'; letter <= 'Z'; ++letter) {
        if (!(drives & (1u << (letter - 'A'))))
            continue;
        // The root string has the form "E:\".
        const std::string root{letter, ':', '\\'};
        if (link.Drives->DriveType(root) != DriveRemovable)
            continue;
        const fs::path folder = link.Drives->RootPath(letter);
        // The program's own files, and the tree copied onto every device, are never taken
        // for a device to set up.
        if (folder.empty() ||
            std::any_of(keptClear.begin(), keptClear.end(),
                        [&folder](const fs::path &kept) { return DriveHoldsFolder(folder, kept); }))
            continue;
        if (!CanOpenForReading(FindRootFile(folder, MarkerFileName)))
            WriteMarkerFile(folder, letter, MarkerForm::FactoryScan);
        if (TestDrive(link, letter))
            return letter;
    }
    for (const std::string &path : link.Disks->Paths()) {
        if (TestDiskInterface(link, path))
            return '*';
        // Pending messages are handled between the tests of successive disks.
        PumpMessages();
    }
    return 0;
}
