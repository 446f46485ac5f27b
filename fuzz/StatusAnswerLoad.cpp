// Feeds arbitrary bytes to the status-answer loaders and the clock comparison as the
// answer of a device. Nothing may crash; the record stays within its ranges.
#include "device/ClockComparison.h"
#include "device/StatusRead.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    DeviceBlock answer{};
    std::copy_n(data, std::min(size, answer.size()), answer.begin());
    const bool magic = HasStatusMagic(answer);
    if (HasClockCheckMagic(answer) && !magic)
        std::abort();

    for (const bool manual : {false, true}) {
        const ClockComparison comparison = CompareClocks(answer, 1432728000, manual);
        if (!comparison.EverSet && comparison.TAdjSuggested != 0)
            std::abort();
        FormatClockMessage(u"%c %S%c %S %S %S %S %% %", 'E', static_cast<char>(answer[12]),
                           comparison);
    }

    DeviceSettingsRecord record;
    ResetBeforeStatusRead(record);
    LoadStatusAnswer(answer, record);
    for (int entry : record.Disp)
        if (entry < 0 || entry > 10)
            std::abort();
    if (record.UStr[36] != 0 || record.Message().size() > 36)
        std::abort();
    ResetBeforeClockCheck(record);
    LoadClockCheckAnswer(answer, record);
    return 0;
}
