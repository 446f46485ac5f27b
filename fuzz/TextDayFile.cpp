// The text day-file reader: the name check, and the line pieces of arbitrary content
// merged as the import merges them (into memory only; nothing is written).
#include "archive/DayFileFormat.h"
#include "archive/ImportContext.h"
#include "archive/ImportTextDayFile.h"
#include "archive/MonthMerge.h"
#include "archive/StepArchive.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view content(reinterpret_cast<const char *>(data), size);
    // The first 12 bytes are taken as the file's name, the rest as its content.
    const std::string_view name = content.substr(0, 12);
    const std::string_view lines = content.substr(name.size());
    HasExtension(name, ".txt");
    for (const std::string_view piece : TextDayFilePieces(lines)) {
        if (piece.empty() || piece.size() > 79)
            __builtin_trap();
        ParseTextDayLine(piece);
    }
    const auto date = TextDayFileDate(name);
    if (!date)
        return 0;
    static const StepArchive archive("/nonexistent-stridon-fuzz");
    MonthMerge merge(archive);
    CounterDelta delta;
    MergeTextDayFile(lines, *date, merge, delta);
    if (delta.Steps < 0 || delta.Minutes < 0)
        __builtin_trap();
    return 0;
}
