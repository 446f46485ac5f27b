// Feeds arbitrary bytes to the settings-file reader and writer as the contents of the
// file. Reading must survive anything; a written key must read back as written, and a
// write must not change what other keys read.
#include "app/ProfileFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace
{

struct Key {
    std::string_view section, key;
};

constexpr Key Keys[] = {
    {"Advance", "Language"},   {"Advance", "ExtraEXEFileName"}, {"Mission", "A_Goes"},
    {"Summary", "TotalSteps"}, {"LastChange", "FineTune"},      {"Update", "Local "},
};

bool Read(std::string_view content, const Key &k, std::string &value)
{
    value.clear();
    return ProfileFile::Lookup(content, k.section, k.key, value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view content(reinterpret_cast<const char *>(data), size);
    std::string before[std::size(Keys)];
    bool found[std::size(Keys)];
    for (std::size_t i = 0; i < std::size(Keys); ++i) {
        found[i] = Read(content, Keys[i], before[i]);
        if (found[i])
            ProfileFile::ParseInt(before[i]);
    }

    // The written key is chosen by the size, so every key gets written sometimes.
    const std::size_t written = size % std::size(Keys);
    const std::string after =
        ProfileFile::Rewrite(content, Keys[written].section, Keys[written].key, "12345");
    for (std::size_t i = 0; i < std::size(Keys); ++i) {
        std::string value;
        const bool now = Read(after, Keys[i], value);
        if (i == written ? (!now || value != "12345") : (now != found[i] || value != before[i]))
            std::abort();
    }
    return 0;
}
