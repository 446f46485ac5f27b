// Device pages and records from arbitrary bytes: every 512-byte block is taken both as
// a page of eight hour records and as a record, and merged into months in memory as
// the device imports do, in memory only (nothing is read or written).
#include "archive/DeviceDataFormat.h"
#include "archive/DeviceDataMerge.h"
#include "archive/ImportContext.h"
#include "archive/MonthMerge.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    MonthMerge merge;
    CounterDelta delta;
    const int slightMoving = size > 0 ? data[0] : 0;
    for (std::size_t at = 0; at < size; at += DevicePageSize) {
        std::array<uint8_t, DevicePageSize> block{};
        std::memcpy(block.data(), data + at, std::min(DevicePageSize, size - at));
        for (int r = 0; r < DevicePageRecords; ++r) {
            const auto record = ParsePageRecord(std::span<const uint8_t, DevicePageRecordSize>(
                block.data() + r * DevicePageRecordSize, DevicePageRecordSize));
            if (record)
                MergePageRecord(*record, slightMoving, merge, delta);
        }
        if (const auto record = ParseDeviceRecord(block))
            MergeDeviceRecord(*record, slightMoving, merge, delta);
    }
    return 0;
}
