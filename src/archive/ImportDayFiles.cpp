#include "archive/ImportDayFiles.h"

#include "archive/ArchiveTransaction.h"
#include "archive/DayFileFormat.h"
#include "archive/FinishDeviceImport.h"
#include "archive/ImportBinaryDayFile.h"
#include "archive/ImportTextDayFile.h"
#include "archive/MergeGrowth.h"
#include "archive/MonthMerge.h"
#include "archive/Sha256.h"
#include "archive/StepArchive.h"
#include "archive/TakenContents.h"
#include "archive/TakenRecord.h"
#include "platform/CoreLog.h"
#include "platform/FileIo.h"
#include "platform/FolderListing.h"
#include "platform/ReadWholeFile.h"
#include "state/SummaryMissions.h"

#include <algorithm>
#include <climits>
#include <string>
#include <system_error>
#include <vector>

namespace
{

using DayFileMerger = bool (*)(std::string_view bytes, std::string_view name, MonthMerge &,
                               CounterDelta &);

// The numbered local copy of a day file. It is kept for the user's reference only and
// never read again, so it is written without the flushes the archive gets.
FileResult WriteLocalCopy(const StepArchive &archive, const std::string &name,
                          std::string_view bytes)
{
    const auto target = archive.LocalCopyPath(name);
    std::error_code ec;
    if (std::filesystem::exists(target, ec)) {
        if (FileResult removed = FileIo::Remove(target); !removed)
            return removed;
    }
    return FileIo::Append(target, bytes);
}

void Report(const std::string &line)
{
    CoreLog::Report(LogArea::Archive, line);
}

class DayFilePass
{
public:
    DayFilePass(ImportContext &context, const TakenRecord &taken, const TakenContents &kept)
        : m_context(context), m_merge(context.Archive), m_taken(taken), m_kept(kept)
    {
    }

    void Read(const std::filesystem::path &root, const std::vector<std::string> &names,
              DayFileMerger merger)
    {
        for (const std::string &name : names) {
            const auto deviceFile = root / name;
            // The device file is read once; the copy and the merge both use what was read.
            const auto bytes = ReadWholeFile(deviceFile);
            if (!bytes) {
                Report("day file not read: " + deviceFile.string());
                ShowCollectionError(m_context);
                continue;
            }
            TakenSource source{TakenSource::DayFile, bytes->size(), Sha256::Of(*bytes), name};
            if (m_taken.Contains(source)) {
                // An earlier collection took it and was cut short before it was deleted.
                m_erase.push_back({deviceFile, {}, std::move(source), std::move(*bytes), false});
                continue;
            }
            if (const FileResult copied = WriteLocalCopy(m_context.Archive, name, *bytes);
                !copied) {
                Report("day file not copied: " + copied.What);
                ShowCollectionError(m_context);
                if (m_archiveError.empty())
                    m_archiveError = copied.Error.message();
                continue;
            }
            CounterDelta delta;
            if (!Merge(*bytes, name, merger, delta)) {
                Report("day file not understood: " + deviceFile.string());
                ShowCollectionError(m_context);
                continue;
            }
            m_erase.push_back({deviceFile, delta, std::move(source), std::move(*bytes), true});
        }
    }

    // Puts every file read into the archive in one change; once it is there, deletes
    // the files from the device.
    void Finish(ArchiveTransaction &transaction)
    {
        if (m_erase.empty())
            return;
        SummaryMissions after = m_context.Summary;
        ArchiveUpdate update;
        bool anyNew = false;
        for (const Pending &file : m_erase) {
            update.Taken.push_back(file.Source);
            update.Held.push_back(file.Bytes);
            if (!file.New)
                continue;
            AdvanceCounters(after, file.Delta);
            anyNew = true;
        }
        // A month file that is there but cannot be read would lose its steps when
        // written over: then nothing is committed.
        FileResult read;
        if (anyNew) {
            read = m_merge.Months(update.Months);
            update.Counters = CountersOf(after);
        }
        const ArchiveTransaction::Outcome outcome =
            read ? transaction.Commit(update)
                 : ArchiveTransaction::Outcome{ArchiveTransaction::Stage::NotCommitted, read};
        if (outcome.Reached == ArchiveTransaction::Stage::NotCommitted) {
            Report("day files kept on the device, the archive was not written: " +
                   outcome.Failure.What);
            m_archiveError = outcome.Failure.Error.message();
            for (const Pending &file : m_erase) {
                if (file.New)
                    ShowCollectionError(m_context);
            }
            return;
        }
        // Committed: the counts are the archive's now, even if the recovery has to put
        // the last files in place.
        m_context.Summary = after;
        for (const Pending &file : m_erase)
            m_files += file.New ? 1 : 0;
        if (outcome.Reached != ArchiveTransaction::Stage::Applied) {
            // The recovery that completes it keeps what the files hold, from the journal.
            Report("day files kept on the device until the archive is complete: " +
                   outcome.Failure.What);
            return;
        }
        for (const Pending &file : m_erase) {
            if (const FileResult removed = FileIo::Remove(file.DeviceFile); !removed) {
                // It stays known as taken: the next collection deletes it, or takes only
                // what the device added to it meanwhile.
                Report("day file left on the device: " + removed.What);
                ShowCollectionError(m_context);
                m_kept.Keep(file.Source, file.Bytes);
            } else {
                m_kept.Forget(file.Source);
            }
        }
        transaction.Finish();
    }

    int Files() const { return m_files; }
    // Why nothing could be taken, when nothing was.
    std::string ArchiveError() const { return m_files == 0 ? m_archiveError : std::string(); }

private:
    struct Pending {
        std::filesystem::path DeviceFile;
        CounterDelta Delta;
        TakenSource Source;
        std::string Bytes;
        bool New = true; // false: taken by an earlier collection, only to be deleted
    };

    // Merges a day file. One an earlier collection took and could not delete, found
    // grown since, gives only its growth.
    bool Merge(const std::string &bytes, const std::string &name, DayFileMerger merger,
               CounterDelta &delta)
    {
        if (const auto earlier = m_taken.Latest(TakenSource::DayFile, name)) {
            if (const auto before = m_kept.Read(*earlier)) {
                const SourceMerger sameName = [&](std::string_view b, MonthMerge &m,
                                                  CounterDelta &d) {
                    return merger(b, name, m, d);
                };
                if (MergeGrowth(sameName, *before, bytes, m_merge, delta)) {
                    Report("day file grown since an earlier collection took it, only the growth "
                           "is taken: " +
                           name);
                    return true;
                }
            }
        }
        return merger(bytes, name, m_merge, delta);
    }

    ImportContext &m_context;
    MonthMerge m_merge;
    const TakenRecord &m_taken;
    const TakenContents &m_kept;
    std::vector<Pending> m_erase;
    int m_files = 0;
    std::string m_archiveError;
};

int GrowthOf(int after, int before)
{
    return static_cast<int>(
        std::clamp<int64_t>(int64_t{after} - int64_t{before}, INT_MIN, INT_MAX));
}

} // namespace

ImportResult ImportDayFiles(const std::filesystem::path &driveRoot, ImportContext &context)
{
    std::error_code ec;
    std::filesystem::create_directories(context.Archive.Folder().parent_path() / "Stridon2", ec);

    // A root not read to the end (the device pulled meanwhile) gives what was read: the
    // day files left out stay on the device for the next collection.
    std::vector<std::filesystem::directory_entry> entries;
    if (const FileResult listed = FolderListing::Read(driveRoot, entries); !listed)
        CoreLog::Report(LogArea::Archive, "device folder not read to the end: " + listed.What);
    std::vector<std::string> textFiles;
    std::vector<std::string> binaryFiles;
    for (const auto &entry : entries) {
        std::error_code typeError;
        if (entry.is_directory(typeError))
            continue;
        const std::string name = entry.path().filename().string();
        if (HasExtension(name, ".txt") && TextDayFileDate(name))
            textFiles.push_back(name);
        else if (HasExtension(name, ".PSO") && name.size() == 12)
            binaryFiles.push_back(name);
    }
    // In name order, so the days of one month come together.
    std::sort(textFiles.begin(), textFiles.end());
    std::sort(binaryFiles.begin(), binaryFiles.end());

    if (ImportResult refused; !RecoverBeforeImport(context, refused))
        return refused;
    ArchiveTransaction transaction(context.Archive, context.SettingsFile);
    const int stepsBefore = context.Summary.TotalSteps;
    const int minutesBefore = context.Summary.TotalPeriod;
    const TakenRecord taken = transaction.Taken();
    const TakenContents kept(transaction.TakenContentsFolder());
    DayFilePass pass(context, taken, kept);
    pass.Read(driveRoot, textFiles, &MergeTextDayFile);
    pass.Read(driveRoot, binaryFiles, &MergeBinaryDayFile);
    pass.Finish(transaction);

    ImportResult result;
    result.Files = pass.Files();
    result.ArchiveError = pass.ArchiveError();
    result.Steps = GrowthOf(context.Summary.TotalSteps, stepsBefore);
    result.Minutes = GrowthOf(context.Summary.TotalPeriod, minutesBefore);
    return result;
}
