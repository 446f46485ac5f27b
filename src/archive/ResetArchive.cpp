#include "archive/ResetArchive.h"

ArchiveTransaction::Stage ResetArchive(const StepArchive &archive, ProfileFile &settingsFile,
                                       SummaryMissions &summary)
{
    ArchiveTransaction transaction(archive, settingsFile);
    if (!RecoverArchive(transaction, summary))
        return ArchiveTransaction::Stage::NotCommitted;
    ArchiveUpdate reset;
    reset.What = ArchiveJournal::Change::Reset;
    const ArchiveTransaction::Stage reached = transaction.Commit(reset).Reached;
    // A reset not yet applied in full keeps its journal: recovery finishes it.
    if (reached == ArchiveTransaction::Stage::Applied)
        transaction.Finish();
    return reached;
}
