#include "archive/ImportDeviceRecords.h"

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

constexpr int MaxRecords = 99;

} // namespace

ImportResult ImportDeviceRecords(ScsiTransport &transport, int handle, ImportContext &context)
{
    if (ImportResult refused; !RecoverBeforeImport(context, refused))
        return refused;
    MonthMerge merge(context.Archive);
    merge.BeginPart();
    CounterDelta delta;
    // What was handed over, by which a transfer already taken is known again.
    std::string handed;
    const auto finish = [&](int records) {
        DeviceTransfer transfer;
        transfer.ValidRecords = records;
        transfer.Source = {TakenSource::DeviceRecords, handed.size(), Sha256::Of(handed),
                           "records"};
        transfer.Bytes = std::move(handed);
        transfer.Merger = [slightMoving = context.Settings.SlightMoving](
                              std::string_view bytes, MonthMerge &m, CounterDelta &d) {
            return MergeDeviceRecords(bytes, slightMoving, m, d);
        };
        return FinishDeviceImport(transport, handle, context, merge, delta, transfer);
    };
    for (int n = 0; n < MaxRecords; ++n) {
        if (context.PumpMessages)
            context.PumpMessages();
        DeviceBlock block{};
        if (const int result = transport.ReadRecord(handle, block); result != 0) {
            CoreLog::Report(LogArea::Device, "record " + std::to_string(n + 1) +
                                                 " not read: " + TransportResultText(result));
            // The device keeps all it holds for the next time; taking part of it now
            // would count that part twice then.
            ShowCollectionError(context);
            return {};
        }
        const auto record = ParseDeviceRecord(block);
        if (!record)
            return finish(n);
        handed.append(reinterpret_cast<const char *>(block.data()), block.size());
        MergeDeviceRecord(*record, context.Settings.SlightMoving, merge, delta);
        if (record->Last)
            return finish(n + 1);
    }
    // 99 records and none was the last: the data is not complete. Nothing is kept, so
    // memory, settings file and archive still agree and the device still holds it all.
    if (context.ShowMessage)
        context.ShowMessage(u"Q9E Data Capture Error");
    return {};
}
