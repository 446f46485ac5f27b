#pragma once

#include "app/WorkPaths.h"

// The start of the program, before the main window opens: the working folder is the
// current directory (of any length) and every path is built from it; `UpdateReady` is
// cleared. False when the current directory cannot be found (it was removed, or it
// cannot be reached); the paths are then left as they were.
bool StartUp(WorkPaths &paths);
