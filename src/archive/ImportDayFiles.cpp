#include "archive/ImportDayFiles.h"

#include "archive/DayFileFormat.h"
#include "archive/ImportBinaryDayFile.h"
#include "archive/ImportTextDayFile.h"
#include "archive/MonthMerge.h"
#include "archive/StepArchive.h"
#include "platform/CoreLog.h"
#include "platform/FileIo.h"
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
    explicit DayFilePass(ImportContext &context) : m_context(context), m_merge(context.Archive) {}

    void Run(const std::filesystem::path &root, const std::vector<std::string> &names,
             DayFileMerger merger)
    {
        for (const std::string &name : names) {
            const auto date = BinaryDayFileDate(name);
            const int month = date ? date->Year * 12 + date->Month : -1;
            if (!m_batch.empty() && month != m_batchMonth)
                Flush();
            const auto deviceFile = root / name;
            // The device file is read once; the copy and the merge both use what was read.
            const auto bytes = ReadWholeFile(deviceFile);
            CounterDelta delta;
            if (!bytes) {
                Report("day file not read: " + deviceFile.string());
                ShowCollectionError(m_context);
                continue;
            }
            if (const FileResult copied = WriteLocalCopy(m_context.Archive, name, *bytes);
                !copied) {
                Report("day file not copied: " + copied.What);
                ShowCollectionError(m_context);
                continue;
            }
            if (!merger(*bytes, name, m_merge, delta)) {
                Report("day file not understood: " + deviceFile.string());
                ShowCollectionError(m_context);
                continue;
            }
            m_batch.push_back({deviceFile, delta});
            m_batchMonth = month;
        }
        Flush();
    }

    // Writes what is still unsaved of the counters.
    void Finish()
    {
        if (m_countersUnsaved)
            WriteCounters(m_context.SettingsFile, m_context.Summary);
    }

    int Files() const { return m_files; }

private:
    struct Pending {
        std::filesystem::path DeviceFile;
        CounterDelta Delta;
    };

    void Flush()
    {
        if (m_batch.empty()) {
            m_merge.Clear();
            return;
        }
        if (!m_merge.Commit()) {
            // Nothing of the batch reached the archive: the files stay on the device.
            for (std::size_t i = 0; i < m_batch.size(); ++i)
                ShowCollectionError(m_context);
            m_batch.clear();
            m_merge.Clear();
            return;
        }
        std::vector<bool> keep(m_batch.size(), true);
        bool allRemoved = true;
        for (std::size_t i = 0; i < m_batch.size(); ++i) {
            if (const FileResult removed = FileIo::Remove(m_batch[i].DeviceFile); !removed) {
                Report("day file left on the device: " + removed.What);
                keep[i] = false;
                allRemoved = false;
            }
        }
        if (!allRemoved) {
            // A file left on the device would come again at the next collection, so its
            // counts leave the archive again. When even that write fails, they stay in
            // the archive and are counted.
            for (std::size_t i = 0; i < m_batch.size(); ++i) {
                if (!keep[i])
                    ShowCollectionError(m_context);
            }
            if (!m_merge.KeepOnly(keep))
                keep.assign(keep.size(), true);
        }
        bool advanced = false;
        for (std::size_t i = 0; i < m_batch.size(); ++i) {
            if (!keep[i])
                continue;
            AdvanceCounters(m_context.Summary, m_batch[i].Delta);
            ++m_files;
            advanced = true;
        }
        if (advanced)
            m_countersUnsaved = !WriteCounters(m_context.SettingsFile, m_context.Summary);
        m_batch.clear();
        m_merge.Clear();
    }

    ImportContext &m_context;
    MonthMerge m_merge;
    std::vector<Pending> m_batch;
    int m_batchMonth = 0;
    int m_files = 0;
    bool m_countersUnsaved = false;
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

    std::vector<std::string> textFiles;
    std::vector<std::string> binaryFiles;
    for (const auto &entry : std::filesystem::directory_iterator(driveRoot, ec)) {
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

    const int stepsBefore = context.Summary.TotalSteps;
    const int minutesBefore = context.Summary.TotalPeriod;
    DayFilePass pass(context);
    pass.Run(driveRoot, textFiles, &MergeTextDayFile);
    pass.Run(driveRoot, binaryFiles, &MergeBinaryDayFile);
    pass.Finish();

    ImportResult result;
    result.Files = pass.Files();
    result.Steps = GrowthOf(context.Summary.TotalSteps, stepsBefore);
    result.Minutes = GrowthOf(context.Summary.TotalPeriod, minutesBefore);
    return result;
}
