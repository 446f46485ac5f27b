#pragma once

#include "archive/ArchiveJournal.h"
#include "archive/MonthBuffer.h"
#include "archive/TakenRecord.h"
#include "platform/FileResult.h"
#include "platform/FolderLock.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

class ProfileFile;
class StepArchive;
struct SummaryMissions;

// One change of the archive, all or nothing: new month contents, the counters of the
// settings file, and what a collection took.
struct ArchiveUpdate {
    struct Month {
        int Year = 0;
        int MonthNumber = 0;
        MonthBuffer Content;
    };
    ArchiveJournal::Change What = ArchiveJournal::Change::Collection;
    std::vector<Month> Months;
    std::optional<JournalCounters> Counters; // written to the settings file when set
    std::vector<TakenSource> Taken;          // added to the record as one collection
    // The bytes of each source taken, in the order of Taken (they live as long as the
    // commit): the journal carries them, so that a change cut short before the device
    // let go of them still has them kept.
    std::vector<std::string_view> Held;
};

// What recovery found.
struct ArchiveRecovery {
    enum class Outcome {
        Nothing,       // no journal
        RolledForward, // a whole journal: its change is now complete
        Dropped,       // a journal cut short: nothing of it had reached the archive
        Failed,        // a whole journal that could not be finished; it stays
    };
    Outcome Result = Outcome::Nothing;
    ArchiveJournal::Change What = ArchiveJournal::Change::Collection;
    std::optional<JournalCounters> Counters; // the counters the settings file now holds
};

// Changes the archive through the journal (see ArchiveJournal): every new file is first
// written beside the one it replaces, then the journal naming them is written, and one
// flush of the file system makes all of it durable; only then are the files renamed into
// place and flushed once more. A change costs the same four flushes however many
// months it touches: the prepared files with the journal, the journal's folder entry,
// the renamed files, and the journal's removal. A transaction holds the working folder's
// lock (FolderLock) from its start to its end.
class ArchiveTransaction
{
public:
    ArchiveTransaction(const StepArchive &archive, ProfileFile &settingsFile);

    // Finishes or drops what an earlier change left; run at start and before every
    // change. Leftover files of a change that never committed are removed.
    ArchiveRecovery Recover();

    // How far a commit came.
    enum class Stage {
        NotCommitted, // nothing changed; the failure says why
        Committed,    // the journal is durable, but the files are not all in place: the
                      // next recovery finishes them; the failure says why
        Applied,      // the archive, the settings file and the record hold the change
    };
    struct Outcome {
        Stage Reached = Stage::NotCommitted;
        FileResult Failure;
    };
    Outcome Commit(const ArchiveUpdate &update);
    // Removes the journal of an applied change, once whatever the change promised
    // (emptying the device) was done.
    FileResult Finish();

    // The record of what the last collections took, as it is on disk.
    TakenRecord Taken() const;

    std::filesystem::path JournalPath() const;
    std::filesystem::path TakenPath() const;
    // Where the bytes of sources the device still holds are kept (TakenContents).
    std::filesystem::path TakenContentsFolder() const;

private:
    // Puts what the journal names in place. `justPrepared`: the files beside were
    // written by this process a moment ago, so they need no checking.
    FileResult Apply(const ArchiveJournal &journal, bool justPrepared);
    FileResult ApplyMonths(const ArchiveJournal &journal, bool justPrepared);
    FileResult ApplySettings(const ArchiveJournal &journal);
    FileResult ApplyTaken(const ArchiveJournal &journal);
    FileResult ApplyReset();
    FileResult KeepHeld(const ArchiveJournal &journal);
    FileResult Flush();
    void RemoveLeftovers();

    const StepArchive &m_archive;
    ProfileFile &m_settingsFile;
    std::filesystem::path m_work;
    // Held as long as the transaction lives: no other program changes the archive or
    // reads it half changed meanwhile.
    FolderLock m_folderLock;
};

// Recovery before a change: the counters a finished change left are taken into memory.
// False when an earlier change could not be finished; no new change may begin then,
// since its journal would take the place of the one still needed.
bool RecoverArchive(ArchiveTransaction &transaction, SummaryMissions &summary);
