#pragma once

#include "platform/FileResult.h"

#include <filesystem>

// Copies every file of the source folder and of every folder below it to the same
// relative place under the destination: missing folders are created, existing files are
// replaced. Each file is written whole or not at all. Works in the order of the sorted
// paths and stops at the first file or folder that cannot be copied, saying which; done
// when everything was copied (also for an empty source folder).
FileResult CopyFolderTree(const std::filesystem::path &source,
                          const std::filesystem::path &destination);
