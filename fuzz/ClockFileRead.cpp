// Feeds arbitrary bytes to the CLOCK.TXT reader and to the time set's rewrite. The record
// must come out within its ranges, and the rewrite keeps only printable lines.
#include "device/ClockFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    DeviceSettingsRecord record;
    ResetBeforeClockFile(record);
    LoadClockText(text, record);
    for (int entry : record.Disp)
        if (entry < 0 || entry > 10)
            std::abort();
    if (record.TAdj < -99 || record.TAdj > 99 || record.Sped < 0 || record.Sped > 8 ||
        record.UStr[36] != 0)
        std::abort();

    std::tm when{};
    when.tm_year = 115;
    when.tm_mday = 1;
    const std::string rewritten = ClockFileTimeSetText(text, record.TAdj, record.HMod, when);
    if (rewritten.size() > 2048 + 64)
        std::abort();
    for (char c : rewritten)
        if (c != '\n' &&
            (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7F))
            std::abort();
    const std::string factory = ClockFileFactoryText(record, when);
    if (factory.find("UStr=") != 0)
        std::abort();
    return 0;
}
