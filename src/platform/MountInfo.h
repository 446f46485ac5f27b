#pragma once

#include <string>
#include <string_view>
#include <vector>

// One line of /proc/self/mountinfo.
struct MountEntry {
    unsigned Major = 0;
    unsigned Minor = 0;
    std::string Root;       // the folder of the file system that is mounted
    std::string MountPoint; // where it is mounted, escapes undone
    std::string FsType;
    std::string Source; // e.g. /dev/sdb1
};

// Parses the text of a mountinfo file; malformed lines are skipped.
std::vector<MountEntry> ParseMountInfo(std::string_view text);

// Undoes the octal escapes (\040 for a blank and so on) the kernel writes in paths.
std::string UnescapeMountPath(std::string_view text);
