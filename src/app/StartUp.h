#pragma once

#include "app/WorkPaths.h"
#include "platform/FileResult.h"

// The start of the program, before the main window opens: the working folder is the
// current directory (of any length) and every path is built from it; `UpdateReady` is
// cleared. False when the current directory cannot be found (it was removed, or it
// cannot be reached); the paths are then left as they were.
bool StartUp(WorkPaths &paths);

// Who may use the folders EnterWorkFolder makes.
enum class FolderAccess {
    Usual,    // as the umask allows
    UserOnly, // the user alone (0700), as the base directory rules ask of the user's data
};

// Makes `folder` (created when missing, with its parents) the current directory, so
// that StartUp takes it as the working folder. The folders it makes get `access`; one
// that is there keeps its permissions. Fails with the reason when it cannot be created
// or entered; the current directory is then unchanged.
FileResult EnterWorkFolder(const std::filesystem::path &folder,
                           FolderAccess access = FolderAccess::Usual);
