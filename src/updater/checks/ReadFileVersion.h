#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

// The fixed file version of a program file, from its version note (ProgramNotes.h), as
// two 32-bit numbers: the most significant half holds the first two 16-bit numbers, the
// least significant half the last two. False, with both numbers untouched, when the
// file cannot be read, is not an ELF file whose note segments lie inside it, or carries
// no version note.
bool ReadFileVersion(const std::filesystem::path &file, uint32_t &mostSignificant,
                     uint32_t &leastSignificant);

// The same on the bytes of a file.
bool FindFileVersion(std::string_view bytes, uint32_t &mostSignificant, uint32_t &leastSignificant);
