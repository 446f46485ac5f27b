#include "archive/FinishDeviceImport.h"

#include "archive/ArchiveTransaction.h"
#include "archive/MonthMerge.h"
#include "platform/CoreLog.h"
#include "platform/ScsiTransport.h"
#include "state/SummaryMissions.h"

#include <algorithm>
#include <climits>

namespace
{

void EndTransfer(ScsiTransport &transport, int handle)
{
    // The end of the transfer makes the device forget everything it holds.
    if (const int result = transport.EndTransfer(handle); result != 0)
        CoreLog::Report(LogArea::Device,
                        "end of transfer not confirmed: " + TransportResultText(result));
}

int GrowthOf(int after, int before)
{
    return static_cast<int>(
        std::clamp<int64_t>(int64_t{after} - int64_t{before}, INT_MIN, INT_MAX));
}

} // namespace

bool RecoverBeforeImport(ImportContext &context, ImportResult &result)
{
    ArchiveTransaction transaction(context.Archive, context.SettingsFile);
    if (RecoverArchive(transaction, context.Summary))
        return true;
    ShowCollectionError(context);
    result.ArchiveError = "an interrupted change cannot be finished";
    return false;
}

ImportResult FinishDeviceImport(ScsiTransport &transport, int handle, ImportContext &context,
                                MonthMerge &merge, const CounterDelta &delta, int validRecords,
                                const TakenSource &source)
{
    ArchiveTransaction transaction(context.Archive, context.SettingsFile);
    ImportResult result;
    if (validRecords == 0) {
        // Nothing understood: the device keeps it; the counters are written as they are.
        WriteCounters(context.SettingsFile, context.Summary);
        return result;
    }
    if (transaction.Taken().Contains(source)) {
        // Taken over by a collection that was cut short before the end of the transfer.
        CoreLog::Report(LogArea::Archive, "device data already in the archive; transfer ended");
        EndTransfer(transport, handle);
        return result;
    }

    SummaryMissions after = context.Summary;
    AdvanceCounters(after, delta);
    ArchiveUpdate update;
    update.Months = merge.Months();
    update.Counters = CountersOf(after);
    update.Taken.push_back(source);
    const ArchiveTransaction::Outcome outcome = transaction.Commit(update);
    if (outcome.Reached == ArchiveTransaction::Stage::NotCommitted) {
        // Without the end of the transfer the device keeps its data for the next time.
        CoreLog::Report(LogArea::Archive,
                        "device data kept on the device, the archive was not written: " +
                            outcome.Failure.What);
        ShowCollectionError(context);
        result.ArchiveError = outcome.Failure.Error.message();
        return result;
    }
    result.Steps = GrowthOf(after.TotalSteps, context.Summary.TotalSteps);
    result.Minutes = GrowthOf(after.TotalPeriod, context.Summary.TotalPeriod);
    context.Summary = after;
    if (outcome.Reached != ArchiveTransaction::Stage::Applied) {
        CoreLog::Report(LogArea::Archive, "device data kept on the device until the archive is "
                                          "complete: " +
                                              outcome.Failure.What);
        return result;
    }
    EndTransfer(transport, handle);
    transaction.Finish();
    return result;
}
