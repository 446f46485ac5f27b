/*
 * Reads a file in 16 KiB chunks to its end; ferror tells a read failure from the end, and an empty
 * file gives an empty string, not nothing.
 */
#include "platform/ReadWholeFile.h"

#include <cstdio>

std::optional<std::string> ReadWholeFile(const std::filesystem::path &path)
{
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (!file)
        return std::nullopt;
    std::string bytes;
    char chunk[16384];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.append(chunk, n);
    const bool ok = !std::ferror(file);
    std::fclose(file);
    if (!ok)
        return std::nullopt;
    return bytes;
}
