/*
 * Finds a program file's build stamp in its first page. It scans 4-byte aligned little-endian
 * words for the signature word and takes the word 8 bytes after it. ReadBuildStamp reads at most
 * one window of the file and passes it to FindBuildStamp.
 */
#include "updater/checks/ReadBuildStamp.h"

#include <fstream>
#include <string>

namespace
{

// The caller keeps at + 4 within the bytes.
uint32_t LittleEndianWord(std::string_view bytes, std::size_t at)
{
    uint32_t word = 0;
    for (std::size_t i = 0; i < 4; ++i)
        word |= uint32_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return word;
}

} // namespace

std::optional<uint32_t> FindBuildStamp(std::string_view head)
{
    const std::string_view window = head.substr(0, BuildStampWindow);
    // The condition at + 12 <= size keeps both the signature and the stamp inside. For example, a
    // 16-byte window checks offsets 0 and 4 only.
    for (std::size_t at = 0; at + 12 <= window.size(); at += 4) {
        if (LittleEndianWord(window, at) == HeaderSignatureWord)
            return LittleEndianWord(window, at + 8);
    }
    return std::nullopt;
}

bool ReadBuildStamp(const std::filesystem::path &program, uint32_t &stamp)
{
    std::ifstream in(program, std::ios::binary);
    if (!in)
        return false;
    std::string head(BuildStampWindow, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // For a file shorter than the window, head keeps only the bytes actually read.
    head.resize(static_cast<std::size_t>(in.gcount()));
    if (head.size() < BuildStampMinimumBytes)
        return false;
    stamp = FindBuildStamp(head).value_or(NoBuildStamp);
    return true;
}
