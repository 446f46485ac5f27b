#include "archive/ArchiveTransaction.h"

#include "app/ProfileFile.h"
#include "app/SettingsSchema.h"
#include "app/WorkPaths.h"
#include "archive/ImportContext.h"
#include "archive/Sha256.h"
#include "archive/StepArchive.h"
#include "archive/TakenContents.h"
#include "platform/CoreLog.h"
#include "platform/FileIo.h"
#include "platform/FolderListing.h"
#include "platform/ReadWholeFile.h"

#include <sys/stat.h>
#include <system_error>

namespace fs = std::filesystem;

namespace
{

// Where the new content of a file waits until the change is committed.
fs::path Beside(const fs::path &path)
{
    return path.parent_path() / ("." + path.filename().string() + ".new");
}

std::string HashOfFile(const fs::path &path)
{
    const auto bytes = ReadWholeFile(path);
    return bytes ? Sha256::Of(*bytes) : std::string();
}

bool Exists(const fs::path &path)
{
    std::error_code ec;
    return fs::exists(path, ec);
}

std::string MonthBytes(const MonthBuffer &buffer)
{
    std::string bytes(MonthBuffer::FileSize, '\0');
    buffer.ToBytes(reinterpret_cast<unsigned char *>(bytes.data()));
    return bytes;
}

FileResult Unfinished(const fs::path &path)
{
    return FileResult::Failed("finish", path.string(),
                              std::make_error_code(std::errc::no_such_file_or_directory));
}

void Report(const std::string &line)
{
    CoreLog::Report(LogArea::Archive, line);
}

} // namespace

ArchiveTransaction::ArchiveTransaction(const StepArchive &archive, ProfileFile &settingsFile)
    : m_archive(archive), m_settingsFile(settingsFile), m_work(archive.Folder().parent_path()),
      m_folderLock(m_work)
{
}

fs::path ArchiveTransaction::JournalPath() const
{
    return m_work / "Stridon2.journal";
}

fs::path ArchiveTransaction::TakenPath() const
{
    return m_work / "Stridon2.taken";
}

fs::path ArchiveTransaction::TakenContentsFolder() const
{
    return m_work / "Stridon2.taken.d";
}

TakenRecord ArchiveTransaction::Taken() const
{
    const auto text = ReadWholeFile(TakenPath());
    return text ? TakenRecord::Parse(*text) : TakenRecord();
}

FileResult ArchiveTransaction::Flush()
{
    FileResult flushed = FileIo::SyncFileSystem(m_work);
    // The archive folder may lie on a file system of its own.
    struct stat work {
    }, data{};
    if (flushed && ::stat(m_work.c_str(), &work) == 0 &&
        ::stat(m_archive.Folder().c_str(), &data) == 0 && work.st_dev != data.st_dev)
        flushed = FileIo::SyncFileSystem(m_archive.Folder());
    return flushed;
}

ArchiveTransaction::Outcome ArchiveTransaction::Commit(const ArchiveUpdate &update)
{
    std::vector<fs::path> written;
    const auto giveUp = [&written](FileResult failure) {
        for (const fs::path &path : written)
            FileIo::Remove(path);
        return Outcome{Stage::NotCommitted, std::move(failure)};
    };
    // The new content of `path`, written beside it.
    const auto write = [&written](const fs::path &path, std::string_view bytes) {
        written.push_back(Beside(path));
        return FileIo::WriteUnflushed(Beside(path), bytes, path);
    };

    ArchiveJournal journal;
    journal.What = update.What;
    if (!update.Months.empty()) {
        std::error_code ec;
        fs::create_directories(m_archive.Folder(), ec);
    }
    for (const ArchiveUpdate::Month &month : update.Months) {
        const std::string bytes = MonthBytes(month.Content);
        const fs::path path = m_archive.MonthPath(month.Year, month.MonthNumber);
        if (FileResult done = write(path, bytes); !done)
            return giveUp(std::move(done));
        journal.Months.push_back({month.Year, month.MonthNumber, Sha256::Of(bytes)});
    }
    if (update.What == ArchiveJournal::Change::Reset) {
        JournalCounters zero;
        journal.Counters = zero;
    } else if (update.Counters) {
        std::string content;
        const bool exists = Exists(m_settingsFile.Path());
        if (exists) {
            const auto read = ReadWholeFile(m_settingsFile.Path());
            if (!read)
                return giveUp(FileResult::Failed("read", m_settingsFile.Path().string(),
                                                 std::make_error_code(std::errc::io_error)));
            content = *read;
        }
        const std::string after = RewriteCounters(content, *update.Counters);
        if (FileResult done = write(m_settingsFile.Path(), after); !done)
            return giveUp(std::move(done));
        journal.SettingsBefore = exists ? Sha256::Of(content) : std::string();
        journal.SettingsAfter = Sha256::Of(after);
        journal.Counters = update.Counters;
    }
    if (!update.Taken.empty()) {
        TakenRecord record = Taken();
        record.AddCollection(update.Taken);
        const std::string text = record.Serialize();
        if (FileResult done = write(TakenPath(), text); !done)
            return giveUp(std::move(done));
        journal.TakenAfter = Sha256::Of(text);
        journal.Sources = update.Taken;
        journal.Held.assign(update.Held.begin(), update.Held.end());
    }

    // The commit: the journal becomes durable in one piece, after everything it names.
    if (FileResult done = write(JournalPath(), journal.Serialize()); !done)
        return giveUp(std::move(done));
    if (FileResult flushed = Flush(); !flushed)
        return giveUp(std::move(flushed));
    if (FileResult renamed = FileIo::Rename(Beside(JournalPath()), JournalPath()); !renamed)
        return giveUp(std::move(renamed));
    if (FileResult flushed = FileIo::SyncFolder(m_work); !flushed) {
        // Whether the journal would survive a crash is not known; taken back, the change
        // never happened. A journal that cannot be taken back is finished by recovery.
        if (!FileIo::Remove(JournalPath()))
            return {Stage::Committed, std::move(flushed)};
        written.pop_back();
        return giveUp(std::move(flushed));
    }

    if (FileResult applied = Apply(journal, true); !applied)
        return {Stage::Committed, std::move(applied)};
    if (FileResult flushed = Flush(); !flushed)
        return {Stage::Committed, std::move(flushed)};
    return {Stage::Applied, FileResult::Done()};
}

FileResult ArchiveTransaction::Finish()
{
    // Not flushed: every later durable change of the archive or the settings flushes
    // the working folder first, so a journal that comes back after a power cut only ever
    // comes back over the state it leads to, and rolling it forward again changes
    // nothing.
    const FileResult removed = FileIo::Remove(JournalPath());
    if (!removed)
        Report("journal not removed: " + removed.What);
    return removed;
}

bool RecoverArchive(ArchiveTransaction &transaction, SummaryMissions &summary)
{
    const ArchiveRecovery recovery = transaction.Recover();
    if (recovery.Result == ArchiveRecovery::Outcome::RolledForward && recovery.Counters)
        TakeCounters(summary, *recovery.Counters);
    return recovery.Result != ArchiveRecovery::Outcome::Failed;
}

ArchiveRecovery ArchiveTransaction::Recover()
{
    ArchiveRecovery recovery;
    if (!Exists(JournalPath())) {
        RemoveLeftovers();
        return recovery;
    }
    const auto text = ReadWholeFile(JournalPath());
    const auto journal = text ? ArchiveJournal::Parse(*text) : std::nullopt;
    if (!journal) {
        if (text) {
            // Cut short while it was written: its change never began.
            Report("unfinished journal dropped: " + JournalPath().string());
            if (FileResult removed = FileIo::Remove(JournalPath()); removed) {
                RemoveLeftovers();
                recovery.Result = ArchiveRecovery::Outcome::Dropped;
                return recovery;
            }
        }
        Report("journal cannot be read or removed: " + JournalPath().string());
        recovery.Result = ArchiveRecovery::Outcome::Failed;
        return recovery;
    }
    recovery.What = journal->What;
    recovery.Counters = journal->Counters;
    if (journal->What == ArchiveJournal::Change::Reset)
        recovery.Counters = JournalCounters{};
    FileResult done = Apply(*journal, false);
    if (done)
        done = KeepHeld(*journal);
    if (done)
        done = Flush();
    if (!done) {
        Report("interrupted change not finished: " + done.What);
        recovery.Result = ArchiveRecovery::Outcome::Failed;
        return recovery;
    }
    Report("interrupted change finished from " + JournalPath().string());
    Finish();
    RemoveLeftovers();
    recovery.Result = ArchiveRecovery::Outcome::RolledForward;
    return recovery;
}

FileResult ArchiveTransaction::Apply(const ArchiveJournal &journal, bool justPrepared)
{
    if (journal.What == ArchiveJournal::Change::Reset)
        return ApplyReset();
    if (FileResult done = ApplyMonths(journal, justPrepared); !done)
        return done;
    if (!journal.SettingsAfter.empty()) {
        if (FileResult done = ApplySettings(journal); !done)
            return done;
    }
    if (!journal.TakenAfter.empty())
        return ApplyTaken(journal);
    return FileResult::Done();
}

FileResult ArchiveTransaction::ApplyMonths(const ArchiveJournal &journal, bool justPrepared)
{
    for (const ArchiveJournal::Month &month : journal.Months) {
        const fs::path path = m_archive.MonthPath(month.Year, month.MonthNumber);
        const fs::path waiting = Beside(path);
        if (justPrepared) {
            // Written and flushed a moment ago by this change.
            if (FileResult renamed = FileIo::Rename(waiting, path); !renamed)
                return renamed;
            continue;
        }
        if (HashOfFile(path) == month.Hash) {
            // Already in place.
            if (Exists(waiting))
                FileIo::Remove(waiting);
            continue;
        }
        if (HashOfFile(waiting) != month.Hash)
            return Unfinished(waiting);
        if (FileResult renamed = FileIo::Rename(waiting, path); !renamed)
            return renamed;
    }
    return FileResult::Done();
}

FileResult ArchiveTransaction::ApplySettings(const ArchiveJournal &journal)
{
    using Settle = ProfileFile::Settle;
    const fs::path waiting = Beside(m_settingsFile.Path());
    const auto decide = [&](const std::optional<std::string> &current) {
        const std::string now = current ? Sha256::Of(*current) : std::string();
        if (current && now == journal.SettingsAfter)
            return Settle::Keep;
        if (now == journal.SettingsBefore && HashOfFile(waiting) == journal.SettingsAfter)
            return Settle::Replace;
        // Another key was written since: the counters go into what the file holds now.
        return Settle::Rewrite;
    };
    const auto rewrite = [&](std::string_view content) {
        return journal.Counters ? RewriteCounters(content, *journal.Counters)
                                : std::string(content);
    };
    const FileResult settled = m_settingsFile.SettleWith(waiting, decide, rewrite);
    if (settled && Exists(waiting))
        FileIo::Remove(waiting);
    return settled;
}

FileResult ArchiveTransaction::ApplyTaken(const ArchiveJournal &journal)
{
    const fs::path waiting = Beside(TakenPath());
    if (HashOfFile(TakenPath()) == journal.TakenAfter)
        return FileResult::Done();
    if (HashOfFile(waiting) == journal.TakenAfter)
        return FileIo::Rename(waiting, TakenPath());
    // The prepared record is gone: what the collection took is added again.
    TakenRecord record = Taken();
    record.AddCollection(journal.Sources);
    return FileIo::WriteAtomic(TakenPath(), record.Serialize());
}

FileResult ArchiveTransaction::KeepHeld(const ArchiveJournal &journal)
{
    // The change was cut short before the device let go of what it took, or after: which
    // one is not known here. Kept, the bytes let the next collection take only what the
    // device added since; it drops them once the device lets go.
    const TakenContents kept(TakenContentsFolder());
    for (std::size_t i = 0; i < journal.Held.size() && i < journal.Sources.size(); ++i) {
        if (FileResult done = kept.KeepUnflushed(journal.Sources[i], journal.Held[i]); !done)
            return done;
    }
    return FileResult::Done();
}

FileResult ArchiveTransaction::ApplyReset()
{
    const FileResult zeroed = m_settingsFile.SettleWith(
        {}, [](const std::optional<std::string> &) { return ProfileFile::Settle::Rewrite; },
        [](std::string_view content) {
            const std::string steps =
                ProfileFile::Rewrite(content, Ini::Summary, Ini::TotalSteps, Ini::FormatInt(0));
            return ProfileFile::Rewrite(steps, Ini::Summary, Ini::TotalPeriod, Ini::FormatInt(0));
        });
    if (!zeroed)
        return zeroed;
    const fs::path fetchLog = MakeWorkPaths(m_work).FetchLogPath;
    if (Exists(fetchLog))
        FileIo::Remove(fetchLog);
    // A month file that cannot be deleted stays; the reset is done with all the same, so
    // that it is not repeated over what later collections bring.
    m_archive.DeleteArchive();
    return FileResult::Done();
}

void ArchiveTransaction::RemoveLeftovers()
{
    std::vector<fs::path> leftovers;
    for (const fs::path &path :
         {Beside(JournalPath()), Beside(TakenPath()), Beside(m_settingsFile.Path())}) {
        if (Exists(path))
            leftovers.push_back(path);
    }
    // Leftovers a listing cut short misses are found by a later recovery.
    std::vector<fs::directory_entry> entries;
    if (const FileResult listed = FolderListing::Read(m_archive.Folder(), entries); !listed)
        Report("leftovers not all found: " + listed.What);
    for (const auto &entry : entries) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(".Pasu") && name.ends_with(".BIN.new"))
            leftovers.push_back(entry.path());
    }
    for (const fs::path &path : leftovers)
        FileIo::Remove(path);
}
