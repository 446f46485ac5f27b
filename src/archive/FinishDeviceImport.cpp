#include "archive/FinishDeviceImport.h"

#include "archive/ArchiveTransaction.h"
#include "archive/MonthMerge.h"
#include "archive/TakenContents.h"
#include "platform/CoreLog.h"
#include "platform/ScsiTransport.h"
#include "state/SummaryMissions.h"

#include <algorithm>
#include <climits>

namespace
{

// True when the device confirmed it: the end of the transfer makes the device forget
// everything it holds.
bool EndTransfer(ScsiTransport &transport, int handle)
{
    const int result = transport.EndTransfer(handle);
    if (result != 0)
        CoreLog::Report(LogArea::Device,
                        "end of transfer not confirmed: " + TransportResultText(result));
    return result == 0;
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
                                MonthMerge &merge, const CounterDelta &delta,
                                const DeviceTransfer &transfer)
{
    ArchiveTransaction transaction(context.Archive, context.SettingsFile);
    const TakenContents kept(transaction.TakenContentsFolder());
    const TakenSource &source = transfer.Source;
    ImportResult result;
    if (transfer.ValidRecords == 0) {
        // Nothing understood: the device keeps it; the counters are written as they are.
        WriteCounters(context.SettingsFile, context.Summary);
        return result;
    }
    // Ends the transfer; until the device confirms it, it still holds what was taken.
    const auto endTransfer = [&] {
        if (EndTransfer(transport, handle))
            kept.Forget(source);
        else
            kept.Keep(source, transfer.Bytes);
    };
    const TakenRecord taken = transaction.Taken();
    if (taken.Contains(source)) {
        // Taken over by a collection that was cut short before the end of the transfer.
        CoreLog::Report(LogArea::Archive, "device data already in the archive; transfer ended");
        endTransfer();
        return result;
    }

    // What an earlier collection took may still be there, counted on since.
    MonthMerge grown(context.Archive);
    CounterDelta growth;
    const MonthMerge *added = &merge;
    const CounterDelta *counted = &delta;
    if (const auto earlier = taken.Latest(source.What, source.Name)) {
        if (const auto before = kept.Read(*earlier);
            before && MergeGrowth(transfer.Merger, *before, transfer.Bytes, grown, growth)) {
            CoreLog::Report(LogArea::Archive,
                            "device data grown since an earlier collection took it; only the "
                            "growth is taken");
            added = &grown;
            counted = &growth;
        }
    }

    ArchiveUpdate update;
    if (const FileResult read = added->Months(update.Months); !read) {
        // Written over, the month would lose what it holds; the device keeps its data.
        CoreLog::Report(LogArea::Archive, "device data kept on the device, a month file "
                                          "cannot be read: " +
                                              read.What);
        ShowCollectionError(context);
        result.ArchiveError = read.Error.message();
        return result;
    }
    SummaryMissions after = context.Summary;
    AdvanceCounters(after, *counted);
    update.Counters = CountersOf(after);
    update.Taken.push_back(source);
    update.Held.push_back(transfer.Bytes);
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
        // The recovery that completes it keeps what was handed over, from the journal.
        CoreLog::Report(LogArea::Archive, "device data kept on the device until the archive is "
                                          "complete: " +
                                              outcome.Failure.What);
        return result;
    }
    endTransfer();
    transaction.Finish();
    return result;
}
