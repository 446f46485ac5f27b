#pragma once

#include <cstdint>
#include <string_view>

// The two notes the build puts into the program file, right after its program headers
// (see cmake/ProgramNotes.cmake), both owned by "Stridon":
// - the build stamp note: "PE\0\0", two reserved 16-bit fields (zero), then the 32-bit
//   build stamp, so that the stamp sits 8 bytes after the signature word;
// - the version note: the four 16-bit numbers of the program version, most significant
//   first, in the byte order of the file.
inline constexpr std::string_view ProgramNoteOwner = "Stridon";
inline constexpr uint32_t VersionNoteType = 1;
inline constexpr uint32_t BuildStampNoteType = 2;
