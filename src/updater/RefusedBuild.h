#pragma once

#include "platform/FileResult.h"

#include <cstdint>
#include <filesystem>
#include <optional>

// A new version the updater had to put back because it could not run here is remembered
// by its build stamp in "tmp/refused-build". The online update does not fetch that build
// again: it would fail the same way at every exit, and the old program, started again
// each time, would never stay closed. A later build is fetched as usual.
FileResult RefuseBuild(const std::filesystem::path &workFolder, uint32_t stamp);
// The refused build's stamp, if one was refused.
std::optional<uint32_t> RefusedBuild(const std::filesystem::path &workFolder);
