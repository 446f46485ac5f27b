#pragma once

#include "app/WorkPaths.h"
#include "platform/FileResult.h"

// The start of the program, before the main window opens: the working folder is the
// current directory (of any length) and every path is built from it; `UpdateReady` is
// cleared. False when the current directory cannot be found (it was removed, or it
// cannot be reached); the paths are then left as they were.
bool StartUp(WorkPaths &paths);

// Makes `folder` (created when missing, with its parents) the current directory, so
// that StartUp takes it as the working folder. Fails with the reason when it cannot be
// created or entered; the current directory is then unchanged.
FileResult EnterWorkFolder(const std::filesystem::path &folder);
