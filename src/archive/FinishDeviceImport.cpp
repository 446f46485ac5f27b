#include "archive/FinishDeviceImport.h"

#include "archive/MonthMerge.h"
#include "platform/CoreLog.h"
#include "platform/ScsiTransport.h"
#include "state/SummaryMissions.h"

#include <algorithm>
#include <climits>

ImportResult FinishDeviceImport(ScsiTransport &transport, int handle, ImportContext &context,
                                MonthMerge &merge, const CounterDelta &delta, int validRecords)
{
    if (!merge.Commit()) {
        // Without the end of the transfer the device keeps its data for the next time.
        ShowCollectionError(context);
        return {};
    }
    // The end of the transfer makes the device forget everything it holds.
    if (validRecords > 0) {
        if (const int result = transport.EndTransfer(handle); result != 0)
            CoreLog::Report(LogArea::Device,
                            "end of transfer not confirmed: " + TransportResultText(result));
    }
    const int stepsBefore = context.Summary.TotalSteps;
    const int minutesBefore = context.Summary.TotalPeriod;
    AdvanceCounters(context.Summary, delta);
    WriteCounters(context.SettingsFile, context.Summary);
    const auto growth = [](int after, int before) {
        return static_cast<int>(
            std::clamp<int64_t>(int64_t{after} - int64_t{before}, INT_MIN, INT_MAX));
    };
    return {0, growth(context.Summary.TotalSteps, stepsBefore),
            growth(context.Summary.TotalPeriod, minutesBefore)};
}
