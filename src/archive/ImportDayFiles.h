#pragma once

#include "archive/ImportContext.h"

#include <filesystem>

// The day-file pass over a device disk's root folder: every "*.txt" with a valid date
// in its 12-character name, then every 12-character "*.PSO" (extensions matched without
// regard to case). Each file is read once, kept as its numbered local copy in
// "Stridon2" and merged. Files of the same month are written to the archive together; a
// file is deleted from the device only after the month files holding its counts were
// written, and only then do its counts reach TotalSteps, TotalPeriod and the running
// missions and the settings file. A file that cannot be copied, read or written to the
// archive stays on the device and is reported with text 79. Returns the number of files
// imported and the collection steps and minutes.
ImportResult ImportDayFiles(const std::filesystem::path &driveRoot, ImportContext &context);
