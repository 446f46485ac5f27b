/*
 * Finds a file in a folder without regard to case. The exact path is tried first, then a listing
 * of the folder compared letter by letter with toupper. When neither finds it, the plain joined
 * path is returned.
 */
#include "device/FindRootFile.h"

#include "platform/FolderListing.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

std::filesystem::path FindRootFile(const std::filesystem::path &root, std::string_view name)
{
    const auto same = [name](const std::string &other) {
        // Names of different length never match; equal-length names are compared byte by byte
        // after std::toupper.
        return other.size() == name.size() &&
               std::equal(other.begin(), other.end(), name.begin(), [](char a, char b) {
                   return std::toupper(static_cast<unsigned char>(a)) ==
                          std::toupper(static_cast<unsigned char>(b));
               });
    };
    std::error_code ec;
    const std::filesystem::path exact = root / name;
    // Only a name that differs in case needs the listing; an error in exists also leads to the
    // listing.
    if (std::filesystem::exists(exact, ec))
        return exact;
    // A root not read to the end gives the plain name, as when no such file is there.
    std::vector<std::filesystem::directory_entry> entries;
    FolderListing::Read(root, entries);
    // When several names differ only in case, the first in listing order wins.
    for (const auto &entry : entries)
        if (same(entry.path().filename().string()))
            return entry.path();
    return exact;
}
