#include "archive/ImportDevicePages.h"

#include "archive/DeviceDataFormat.h"
#include "archive/DeviceDataMerge.h"
#include "archive/FinishDeviceImport.h"
#include "archive/MonthMerge.h"
#include "archive/Sha256.h"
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
    if (ImportResult refused; !RecoverBeforeImport(context, refused))
        return refused;
    MonthMerge merge(context.Archive);
    merge.BeginPart();
    CounterDelta delta;
    // What was handed over, by which a transfer already taken is known again.
    std::string handed;
    const auto pump = [&context] {
        if (context.PumpMessages)
            context.PumpMessages();
    };
    // Reads pages first..last (every second one); the first invalid record ends it.
    // Returns the number of valid records.
    bool broken = false;
    const auto readPages = [&](int first, int last) {
        int valid = 0;
        for (int page = first; page <= last; page += 2) {
            pump();
            DeviceBlock block{};
            if (const int result = transport.ReadPage(handle, page, block); result != 0) {
                CoreLog::Report(LogArea::Device, "page " + std::to_string(page) +
                                                     " not read: " + TransportResultText(result));
                // Not the end of the data: what came over is not all the device holds.
                broken = true;
                return valid;
            }
            for (int r = 0; r < DevicePageRecords; ++r) {
                pump();
                const auto record = ParsePageRecord(std::span<const uint8_t, DevicePageRecordSize>(
                    block.data() + r * DevicePageRecordSize, DevicePageRecordSize));
                if (!record)
                    return valid;
                handed.append(reinterpret_cast<const char *>(block.data()) +
                                  r * DevicePageRecordSize,
                              DevicePageRecordSize);
                MergePageRecord(*record, context.Settings.SlightMoving, merge, delta);
                ++valid;
            }
        }
        return valid;
    };
    int valid = readPages(FirstPage, LastPage);
    if (valid == 0 && !broken)
        valid = readPages(FirstHighPage, LastHighPage);
    if (broken) {
        // The device keeps all it holds for the next time; taking part of it now would
        // count that part twice then.
        ShowCollectionError(context);
        return {};
    }
    DeviceTransfer transfer;
    transfer.ValidRecords = valid;
    transfer.Source = {TakenSource::DevicePages, handed.size(), Sha256::Of(handed), "pages"};
    transfer.Bytes = std::move(handed);
    transfer.Merger = [slightMoving = context.Settings.SlightMoving](
                          std::string_view bytes, MonthMerge &m, CounterDelta &d) {
        return MergePageRecords(bytes, slightMoving, m, d);
    };
    return FinishDeviceImport(transport, handle, context, merge, delta, transfer);
}
