#pragma once

#include "archive/ArchiveTransaction.h"

class ProfileFile;
class StepArchive;
struct SummaryMissions;

// Empties the archive as one change through its journal: the month files, the fetch log
// and the totals of the settings file go together, and a reset cut short is finished by
// the next recovery, so totals and archive never disagree. Recovers first. Returns how
// far it came: NotCommitted when nothing changed (the log says why), Committed when
// the next recovery finishes it, Applied when it is done. The counters in memory are
// the caller's to zero.
ArchiveTransaction::Stage ResetArchive(const StepArchive &archive, ProfileFile &settingsFile,
                                       SummaryMissions &summary);
