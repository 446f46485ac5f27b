#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

// The build stamp of a program file: the 32-bit time (seconds since 1970) at which its
// source was committed. It follows the signature word "PE\0\0" (0x00004550 read as a
// little-endian 32-bit word) at the first 4-byte aligned offset where that word occurs,
// 8 bytes after it, as in the header of a Windows program. Our program carries it in a
// note right after its program headers, so that the update server's copy is judged by
// its first bytes alone.

// How many bytes from the start of a file are searched. A Linux program begins with its
// program header table, which alone fills the first 512 bytes, so the window is one page.
inline constexpr std::size_t BuildStampWindow = 4096;
// Fewer bytes than this are no program header at all.
inline constexpr std::size_t BuildStampMinimumBytes = 512;
// The stamp of a file that carries none: no server stamp is greater.
inline constexpr uint32_t NoBuildStamp = 0xFFFFFFFF;
inline constexpr uint32_t HeaderSignatureWord = 0x00004550;

// The stamp in the first bytes of a file: the word 8 bytes after the first signature
// word at offsets 0, 4, 8 ... within the window. A signature whose stamp would lie past
// the end of the bytes does not count. Empty when there is none.
std::optional<uint32_t> FindBuildStamp(std::string_view head);

// The stamp of a program file. False when the file cannot be opened or holds fewer than
// 512 bytes; otherwise true with the stamp, NoBuildStamp when it carries none.
bool ReadBuildStamp(const std::filesystem::path &program, uint32_t &stamp);
