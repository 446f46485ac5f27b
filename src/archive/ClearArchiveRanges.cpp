/*
 * Turns a list of minute ranges into one Delete change of the archive. Each month touched is read
 * once and has all of its ranges cleared in memory. The whole set is then committed through
 * ArchiveTransaction, and Finish removes the journal only once the change has been applied.
 */
#include "archive/ClearArchiveRanges.h"

#include "archive/ArchiveTransaction.h"
#include "archive/StepArchive.h"
#include "platform/CoreLog.h"

bool ClearArchiveRanges(const StepArchive &archive, ProfileFile &settingsFile,
                        SummaryMissions &summary, const std::vector<ArchiveRange> &ranges)
{
    ArchiveTransaction transaction(archive, settingsFile);
    // A false here means an earlier change is still unfinished, and nothing is read or committed.
    if (!RecoverArchive(transaction, summary))
        return false;
    ArchiveUpdate update;
    update.What = ArchiveJournal::Change::Delete;
    for (const ArchiveRange &range : ranges) {
        ArchiveUpdate::Month *month = nullptr;
        // Ranges that share a month find the buffer already loaded, so they clear the same content
        // and that month is written only once.
        for (ArchiveUpdate::Month &m : update.Months) {
            if (m.Year == range.Year && m.MonthNumber == range.Month)
                month = &m;
        }
        if (!month) {
            ArchiveUpdate::Month loaded{range.Year, range.Month, {}};
            if (!archive.ReadMonth(range.Year, range.Month, loaded.Content))
                continue;
            update.Months.push_back(std::move(loaded));
            // The pointer is used before the next push_back, which could move the elements of
            // Months.
            month = &update.Months.back();
        }
        month->Content.ClearRange(range.Day, range.FirstMinute, range.LastMinute);
    }
    // When no month could be read there is nothing to commit.
    if (update.Months.empty())
        return false;
    const ArchiveTransaction::Outcome outcome = transaction.Commit(update);
    if (outcome.Reached == ArchiveTransaction::Stage::Applied) {
        // The result of Finish is not checked, and the change still counts as done.
        transaction.Finish();
        return true;
    }
    CoreLog::Report(LogArea::Archive, "delete not done: " + outcome.Failure.What);
    return false;
}
