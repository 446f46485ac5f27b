#include "archive/ImportDevicePages.h"

#include "archive/DeviceDataFormat.h"
#include "archive/DeviceDataMerge.h"
#include "archive/FinishDeviceImport.h"
#include "archive/MonthMerge.h"
#include "platform/CoreLog.h"
#include "platform/ScsiTransport.h"
#include "state/SettingsValues.h"

namespace
{

constexpr int FirstPage = 8;
constexpr int LastPage = 14;
constexpr int FirstHighPage = 96;
constexpr int LastHighPage = 124;

} // namespace

ImportResult ImportDevicePages(ScsiTransport &transport, int handle, ImportContext &context)
{
    MonthMerge merge(context.Archive);
    merge.BeginPart();
    CounterDelta delta;
    const auto pump = [&context] {
        if (context.PumpMessages)
            context.PumpMessages();
    };
    // Reads pages first..last (every second one); the first invalid record ends it.
    // Returns the number of valid records.
    const auto readPages = [&](int first, int last) {
        int valid = 0;
        for (int page = first; page <= last; page += 2) {
            pump();
            DeviceBlock block{};
            if (const int result = transport.ReadPage(handle, page, block); result != 0)
                CoreLog::Report(LogArea::Device, "page " + std::to_string(page) +
                                                     " not read: " + TransportResultText(result));
            for (int r = 0; r < DevicePageRecords; ++r) {
                pump();
                const auto record = ParsePageRecord(std::span<const uint8_t, DevicePageRecordSize>(
                    block.data() + r * DevicePageRecordSize, DevicePageRecordSize));
                if (!record)
                    return valid;
                MergePageRecord(*record, context.Settings.SlightMoving, merge, delta);
                ++valid;
            }
        }
        return valid;
    };
    int valid = readPages(FirstPage, LastPage);
    if (valid == 0)
        valid = readPages(FirstHighPage, LastHighPage);
    return FinishDeviceImport(transport, handle, context, merge, delta, valid);
}
