/*
 * Builds the list of block disks from sysfs. For each entry under block it reads the dev number,
 * removable flag, SCSI vendor and model, scsi_generic node name and partitions. Entries whose dev
 * file does not parse are skipped. Disks and their partitions are sorted by name, so the result
 * does not depend on directory order. Holds and ParseDevNumber let callers match device numbers
 * from the mount table against this list.
 */
#include "platform/linux/SysfsDisks.h"

#include "platform/FolderListing.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;

namespace
{

std::string ReadAttribute(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Surrounding whitespace, such as the trailing newline, is trimmed; an all-blank value gives
    // empty text.
    size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return {};
    size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

} // namespace

bool BlockDisk::Holds(unsigned major, unsigned minor) const
{
    if (Major == major && Minor == minor)
        return true;
    for (const auto &part : Partitions) {
        if (part.Major == major && part.Minor == minor)
            return true;
    }
    return false;
}

bool ParseDevNumber(const std::string &text, unsigned &major, unsigned &minor)
{
    std::istringstream in(text);
    char colon = 0;
    unsigned a = 0, b = 0;
    // "8:17" gives 8 and 17. "8 17" fails because the character read after 8 is '1', not a colon.
    if (!(in >> a >> colon >> b) || colon != ':')
        return false;
    major = a;
    minor = b;
    return true;
}

std::vector<BlockDisk> ReadBlockDisks(const fs::path &sysRoot)
{
    std::vector<BlockDisk> disks;
    std::error_code ec;
    std::vector<fs::directory_entry> entries;
    FolderListing::Read(sysRoot / "block", entries);
    for (const auto &entry : entries) {
        BlockDisk disk;
        disk.Name = entry.path().filename().string();
        const fs::path dir = entry.path();
        if (!ParseDevNumber(ReadAttribute(dir / "dev"), disk.Major, disk.Minor))
            continue;
        disk.Removable = ReadAttribute(dir / "removable") == "1";
        // A USB stick that calls itself fixed is still taken for a removable drive.
        const std::string where = fs::weakly_canonical(dir, ec).string();
        if (!ec && where.find("/usb") != std::string::npos)
            disk.Removable = true;
        // Only disks with a device/vendor attribute count as SCSI; the others keep an empty vendor
        // and model.
        disk.Scsi = fs::exists(dir / "device" / "vendor", ec);
        disk.Vendor = ReadAttribute(dir / "device" / "vendor");
        disk.Model = ReadAttribute(dir / "device" / "model");
        // Only the first scsi_generic entry is taken. Without that folder Generic stays empty.
        fs::directory_iterator generic(dir / "device" / "scsi_generic", ec);
        if (!ec && generic != fs::directory_iterator())
            disk.Generic = generic->path().filename().string();
        std::vector<fs::directory_entry> parts;
        FolderListing::Read(dir, parts);
        for (const auto &sub : parts) {
            std::error_code subEc;
            // Partitions are the subfolders that carry a partition attribute; other subfolders are
            // skipped.
            if (!sub.is_directory(subEc) || !fs::exists(sub.path() / "partition", subEc))
                continue;
            BlockPartition part;
            part.Name = sub.path().filename().string();
            if (ParseDevNumber(ReadAttribute(sub.path() / "dev"), part.Major, part.Minor))
                disk.Partitions.push_back(part);
        }
        // Names are compared as text, so sda10 sorts before sda2.
        std::sort(disk.Partitions.begin(), disk.Partitions.end(),
                  [](const BlockPartition &a, const BlockPartition &b) { return a.Name < b.Name; });
        disks.push_back(std::move(disk));
    }
    std::sort(disks.begin(), disks.end(),
              [](const BlockDisk &a, const BlockDisk &b) { return a.Name < b.Name; });
    return disks;
}
