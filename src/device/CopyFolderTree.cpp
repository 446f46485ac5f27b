/*
 * Copies a folder tree by listing every entry below the source first and sorting the list. It then
 * recreates each folder and copies each file through FileIo::Copy. The first failure returns a
 * FileResult naming the step and the path.
 */
#include "device/CopyFolderTree.h"

#include "platform/FileIo.h"

#include <algorithm>
#include <vector>

namespace fs = std::filesystem;

FileResult CopyFolderTree(const fs::path &source, const fs::path &destination)
{
    std::error_code ec;
    if (!fs::is_directory(source, ec))
        return FileResult::Failed("open folder", source.string(),
                                  ec ? ec : std::make_error_code(std::errc::not_a_directory));
    // The whole list first, sorted: a failure always stops at the same file, and a source
    // below the destination never sees its own copies.
    std::vector<fs::path> entries;
    // The loop ends at the last entry or at the first listing error; an error fails the whole copy
    // before anything is written.
    for (fs::recursive_directory_iterator it(source, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(it->path());
    if (ec)
        return FileResult::Failed("list folder", source.string(), ec);
    std::sort(entries.begin(), entries.end());

    for (const fs::path &from : entries) {
        // Example: source "S", entry "S/a/b.txt" and destination "D" give "D/a/b.txt".
        const fs::path to = destination / from.lexically_relative(source);
        const bool folder = fs::is_directory(from, ec);
        // For a file only its parent folder is made. The is_directory check also fails when a
        // plain file stands where the folder must go.
        const fs::path folderNeeded = folder ? to : to.parent_path();
        fs::create_directories(folderNeeded, ec);
        if (ec || !fs::is_directory(folderNeeded, ec))
            return FileResult::Failed("create folder", folderNeeded.string(),
                                      ec ? ec : std::make_error_code(std::errc::not_a_directory));
        if (folder)
            continue;
        if (FileResult copied = FileIo::Copy(from, to); !copied)
            return copied;
    }
    return FileResult::Done();
}
