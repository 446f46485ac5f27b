#pragma once

#include "archive/MonthBuffer.h"
#include "platform/FileResult.h"

#include <filesystem>
#include <string>
#include <vector>

// What deleting the archive did.
struct ArchiveDeletion {
    int Deleted = 0;
    std::vector<std::filesystem::path> Failed; // month files that are still there
    // Fails when the folder could not be read to the end: month files may be left that
    // are neither deleted nor named in Failed.
    FileResult Listing;
};

// The step archive: one month file "Data/PasuYYYYMM.BIN" per calendar month below the
// working folder, and the numbered local copies of day files in "Stridon2".
class StepArchive
{
public:
    explicit StepArchive(std::filesystem::path workFolder);

    std::filesystem::path Folder() const;
    std::filesystem::path MonthPath(int year, int month) const;

    // Reads a month. A missing, unreadable or short file reads as zeros where it has
    // no bytes, a long one as far as the month goes; false when there was no readable
    // file (missing, no access, a folder).
    bool ReadMonth(int year, int month, MonthBuffer &buffer) const;
    // Reads a month as ReadMonth does, for a change of the archive or an export: a month
    // without a file is empty and no failure; one whose file is there but cannot be read
    // fails and says why, so that its steps never pass for zeros.
    FileResult LoadMonth(int year, int month, MonthBuffer &buffer) const;
    // Writes a whole month, creating the folder; the file is replaced atomically and a
    // failure (reported to the log with its reason) leaves the old file intact.
    FileResult WriteMonth(int year, int month, const MonthBuffer &buffer) const;
    // Deletes every "Pasu*.BIN" regular file of the archive folder (not the folder, not
    // links or other entries, not the local copies); a file that stays is reported to
    // the log with its reason, and so is a folder that could not be read to the end.
    ArchiveDeletion DeleteArchive() const;
    // The "Pasu*.BIN" regular files of the archive folder. Fails when the folder could
    // not be read to the end; `found` then holds the files read before.
    FileResult MonthFiles(std::vector<std::filesystem::path> &found) const;

    // The next free local copy name "Stridon2/<name>-NNN", NNN the smallest of
    // 001..099 not yet taken; when all are taken, 099 again.
    std::filesystem::path LocalCopyPath(const std::string &dayFileName) const;
    // Copies a day file to its local copy name; the path of the copy, empty on failure.
    std::filesystem::path MakeLocalCopy(const std::filesystem::path &dayFile) const;

private:
    // The month's file into the buffer; fails with no_such_file_or_directory without one.
    FileResult OpenMonth(int year, int month, MonthBuffer &buffer) const;

    std::filesystem::path m_workFolder;
};
