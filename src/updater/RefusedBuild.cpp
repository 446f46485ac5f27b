/*
 * Records and reads back the build stamp of a refused new version in one file under the working
 * folder, as eight upper-case hex digits and a newline. RefuseBuild writes the file atomically.
 * RefusedBuild reads only its first eight characters, so any text after them is ignored.
 */
#include "updater/RefusedBuild.h"

#include "platform/FileIo.h"
#include "platform/ReadWholeFile.h"
#include "updater/UpdateFiles.h"

#include <charconv>
#include <cstdio>

FileResult RefuseBuild(const std::filesystem::path &workFolder, uint32_t stamp)
{
    std::error_code ec;
    // The error is ignored here: if the folder cannot be made, the write below fails and reports
    // it.
    std::filesystem::create_directories((workFolder / RefusedBuildName).parent_path(), ec);
    char text[16];
    // "%08X" pads to eight digits. For example, stamp 0x1A2B gives "00001A2B\n", nine characters,
    // which fits the 16-byte buffer.
    const int length = std::snprintf(text, sizeof text, "%08X\n", stamp);
    return FileIo::WriteAtomic(workFolder / RefusedBuildName,
                               std::string_view(text, static_cast<std::size_t>(length)));
}

std::optional<uint32_t> RefusedBuild(const std::filesystem::path &workFolder)
{
    const auto text = ReadWholeFile(workFolder / RefusedBuildName);
    if (!text || text->size() < 8)
        return std::nullopt;
    uint32_t stamp = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + 8, stamp, 16);
    // An end short of eight rejects a stray character inside the digits, as in "0000ZZ00".
    if (error != std::errc() || end != text->data() + 8)
        return std::nullopt;
    return stamp;
}
