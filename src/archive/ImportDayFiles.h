#pragma once

#include "archive/ImportContext.h"

#include <filesystem>

// The day-file pass over a device disk's root folder: every "*.txt" with a valid date
// in its 12-character name, then every 12-character "*.PSO" (extensions matched without
// regard to case). Each file is read once, kept as its numbered local copy in
// "Stridon2" and merged. All files go into the archive as one change through its journal
// (months, counters and the record of what was taken, all or nothing, with a fixed
// number of flushes); a file is deleted from the device only once that change is on
// disk. A file the record shows as taken by an earlier, interrupted collection is
// deleted without being counted again. A file that cannot be copied or read, or that
// the archive cannot take, stays on the device and is reported with text 79; when
// nothing could be taken, the result says why. Returns the number of files imported and
// the collection steps and minutes.
ImportResult ImportDayFiles(const std::filesystem::path &driveRoot, ImportContext &context);
