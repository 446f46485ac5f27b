#pragma once

#include <filesystem>

// Sets the hidden attribute of a file on a file system that has one (FAT). False when
// the file system knows no such attribute or the file cannot be changed.
bool SetHiddenAttribute(const std::filesystem::path &file);
// Whether the file carries the hidden attribute (false where there is none).
bool HasHiddenAttribute(const std::filesystem::path &file);
