#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// A small ELF file shaped like our program's start: the file header, one note program
// header, and the build stamp and version notes, followed by filler up to Size bytes.
struct CraftedProgram {
    std::optional<uint32_t> Stamp = 0x5565A1B0;     // no stamp note when empty
    std::optional<std::array<uint16_t, 4>> Version; // no version note when empty
    std::size_t Size = 8192;
    bool Wide = true;       // ELF64, else ELF32
    bool BigEndian = false; // byte order of the ELF fields and notes
    char Filler = 'x';

    std::string Bytes() const;
    // Offset of the stamp note's "PE\0\0" in Bytes().
    std::size_t SignatureOffset() const;
};

// Puts a stamp 8 bytes after the first signature word of a program file's first page
// (how the tests raise the stamp of a copy of the real program). False when it has none.
bool PatchBuildStamp(std::string &program, uint32_t stamp);
