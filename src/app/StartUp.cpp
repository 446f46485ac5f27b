/*
 * Sets up the working folder at program start. StartUp builds every path from the current
 * directory. EnterWorkFolder first creates and enters a folder so that a later StartUp takes it.
 * MakeFolders recurses to the parent before calling mkdir, so the folders are made from the top
 * down.
 */
#include "app/StartUp.h"

#include "state/UpdateReady.h"

#include <cerrno>
#include <system_error>

#include <sys/stat.h>

bool StartUp(WorkPaths &paths)
{
    std::error_code ec;
    const std::filesystem::path current = std::filesystem::current_path(ec);
    // Returning before the assignment leaves the paths as they were.
    if (ec || current.empty())
        return false;
    paths = MakeWorkPaths(current);
    // The flag is cleared only once the paths have been set.
    UpdateReady = false;
    return true;
}

namespace
{

// Makes the missing folders of `folder` from the top down with `mode` (less the umask).
std::error_code MakeFolders(const std::filesystem::path &folder, mode_t mode)
{
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec))
        return {};
    // The check parent != folder stops at the root, whose parent is itself.
    if (const std::filesystem::path parent = folder.parent_path();
        !parent.empty() && parent != folder) {
        if (const std::error_code made = MakeFolders(parent, mode))
            return made;
    }
    if (::mkdir(folder.c_str(), mode) == 0)
        return {};
    const int error = errno;
    // EEXIST together with a directory means the folder appeared between the check and mkdir; a
    // plain file of that name still fails.
    if (error == EEXIST && std::filesystem::is_directory(folder, ec))
        return {};
    return std::error_code(error, std::generic_category());
}

} // namespace

FileResult EnterWorkFolder(const std::filesystem::path &folder, FolderAccess access)
{
    // mkdir reduces both modes by the umask; a folder that is already there is not touched.
    std::error_code ec = MakeFolders(folder, access == FolderAccess::UserOnly ? 0700 : 0777);
    if (ec)
        return FileResult::Failed("create", folder.string(), ec);
    std::filesystem::current_path(folder, ec);
    if (ec)
        return FileResult::Failed("enter", folder.string(), ec);
    return FileResult::Done();
}
