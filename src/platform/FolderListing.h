#pragma once

#include "platform/FileResult.h"

#include <filesystem>
#include <vector>

// Reads the entries of a folder without exceptions. Reading a folder can fail halfway
// (a device pulled while its root is read), and a listing cut short must not pass for a
// whole one: the result then fails, and the entries hold what was read before.
class FolderListing
{
public:
    // The folder's entries in the order the file system gives them. A folder that does
    // not exist lists as empty; one that cannot be opened or read to the end is a
    // failure that says why.
    static FileResult Read(const std::filesystem::path &folder,
                           std::vector<std::filesystem::directory_entry> &entries);

    // Test seam: the next listing that has read `entries` entries stops there with an
    // input/output error; with `persistent` every listing does until ClearFaults().
    static void FailAfter(int entries, bool persistent = false);
    static void ClearFaults();
};
