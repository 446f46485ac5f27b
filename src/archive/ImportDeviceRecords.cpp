#include "archive/ImportDeviceRecords.h"

#include "archive/DeviceDataFormat.h"
#include "archive/DeviceDataMerge.h"
#include "archive/FinishDeviceImport.h"
#include "archive/MonthMerge.h"
#include "platform/CoreLog.h"
#include "platform/ScsiTransport.h"
#include "state/SettingsValues.h"

namespace
{

constexpr int MaxRecords = 99;

} // namespace

ImportResult ImportDeviceRecords(ScsiTransport &transport, int handle, ImportContext &context)
{
    MonthMerge merge(context.Archive);
    merge.BeginPart();
    CounterDelta delta;
    for (int n = 0; n < MaxRecords; ++n) {
        if (context.PumpMessages)
            context.PumpMessages();
        DeviceBlock block{};
        if (const int result = transport.ReadRecord(handle, block); result != 0)
            CoreLog::Report(LogArea::Device, "record " + std::to_string(n + 1) +
                                                 " not read: " + TransportResultText(result));
        const auto record = ParseDeviceRecord(block);
        if (!record)
            return FinishDeviceImport(transport, handle, context, merge, delta, n);
        MergeDeviceRecord(*record, context.Settings.SlightMoving, merge, delta);
        if (record->Last)
            return FinishDeviceImport(transport, handle, context, merge, delta, n + 1);
    }
    // 99 records and none was the last: the data is not complete. Nothing is kept, so
    // memory, settings file and archive still agree and the device still holds it all.
    if (context.ShowMessage)
        context.ShowMessage(u"Q9E Data Capture Error");
    return {};
}
