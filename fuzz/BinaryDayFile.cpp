// The binary day-file reader: name check and counts of arbitrary bytes, merged into a
// month in memory as the import does (nothing is written).
#include "archive/DayFileFormat.h"
#include "archive/MonthMerge.h"
#include "archive/StepArchive.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const auto date = BinaryDayFileDate(bytes.substr(0, 12));
    const auto counts = ParseBinaryDayFile(bytes.size() > 12 ? bytes.substr(12) : bytes);
    if (!counts || !date)
        return 0;
    static const StepArchive archive("/nonexistent-stridon-fuzz");
    MonthMerge merge(archive);
    for (int minute = 0; minute < 1440; ++minute)
        merge.Add(date->Year, date->Month, date->Day, minute, (*counts)[minute]);
    return 0;
}
