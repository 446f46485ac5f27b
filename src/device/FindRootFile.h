#pragma once

#include <filesystem>
#include <string_view>

// A file in the root of a device disk, found by its name without regard to case (as the
// device's file system matches names); the plain path when no such file exists yet.
std::filesystem::path FindRootFile(const std::filesystem::path &root, std::string_view name);
