/*
 * Maps a working folder to the archive's files: month files under "Data" and numbered local copies
 * of day files under "Stridon2". ReadMonth and LoadMonth both read through OpenMonth and differ
 * only in how a missing file counts. WriteMonth replaces a whole month through
 * FileIo::WriteAtomic. DeleteArchive lists the files with MonthFiles before removing any, and
 * MakeLocalCopy takes its name from LocalCopyPath. Every path is built anew from m_workFolder.
 */
#include "archive/StepArchive.h"

#include "platform/CoreLog.h"
#include "platform/FileIo.h"
#include "platform/FolderListing.h"

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <vector>

StepArchive::StepArchive(std::filesystem::path workFolder) : m_workFolder(std::move(workFolder)) {}

std::filesystem::path StepArchive::Folder() const
{
    return m_workFolder / "Data";
}

std::filesystem::path StepArchive::MonthPath(int year, int month) const
{
    char name[32];
    // The year is zero-padded to at least four digits and the month to two.
    std::snprintf(name, sizeof name, "Pasu%04d%02d.BIN", year, month);
    return Folder() / name;
}

bool StepArchive::ReadMonth(int year, int month, MonthBuffer &buffer) const
{
    return static_cast<bool>(OpenMonth(year, month, buffer));
}

FileResult StepArchive::LoadMonth(int year, int month, MonthBuffer &buffer) const
{
    FileResult loaded = OpenMonth(year, month, buffer);
    if (loaded.Error == std::errc::no_such_file_or_directory)
        return FileResult::Done();
    return loaded;
}

FileResult StepArchive::OpenMonth(int year, int month, MonthBuffer &buffer) const
{
    // Cleared first, so that after any failure the buffer reads as empty.
    buffer.Clear();
    const std::filesystem::path path = MonthPath(year, month);
    const auto failed = [&path](int error) {
        return FileResult::Failed(
            "read", path.string(),
            std::error_code(error != 0 ? error : EIO, std::generic_category()));
    };
    // errno is zeroed before each call so that a failure that sets no code is reported as EIO by
    // failed.
    errno = 0;
    std::FILE *file = std::fopen(path.c_str(), "rbe");
    if (!file)
        return failed(errno);
    // At most FileSize bytes are read: a longer file's tail is ignored, and a shorter file's byte
    // count goes to FromBytes.
    std::vector<unsigned char> bytes(MonthBuffer::FileSize);
    errno = 0;
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
    // A folder opens but cannot be read: it fails here, like a read error.
    const bool readOk = !std::ferror(file);
    // Saved before fclose, which may change errno.
    const int readError = errno;
    std::fclose(file);
    if (!readOk)
        return failed(readError);
    buffer.FromBytes(bytes.data(), got);
    return FileResult::Done();
}

FileResult StepArchive::WriteMonth(int year, int month, const MonthBuffer &buffer) const
{
    std::error_code ec;
    // A folder that cannot be created is not reported here; that shows up as the write's failure.
    std::filesystem::create_directories(Folder(), ec);
    std::string bytes(MonthBuffer::FileSize, '\0');
    buffer.ToBytes(reinterpret_cast<unsigned char *>(bytes.data()));
    FileResult result = FileIo::WriteAtomic(MonthPath(year, month), bytes);
    if (!result)
        CoreLog::Report(LogArea::Archive, "month file not written: " + result.What);
    return result;
}

FileResult StepArchive::MonthFiles(std::vector<std::filesystem::path> &found) const
{
    found.clear();
    std::vector<std::filesystem::directory_entry> entries;
    const FileResult listed = FolderListing::Read(Folder(), entries);
    std::error_code ec;
    for (const auto &entry : entries) {
        const std::string name = entry.path().filename().string();
        // is_regular_file follows links, so the is_symlink test is what keeps links to files out.
        // An entry whose status cannot be read fails the test. The name match is case-sensitive.
        if (!entry.is_regular_file(ec) || entry.is_symlink(ec) || !name.starts_with("Pasu") ||
            !name.ends_with(".BIN"))
            continue;
        found.push_back(entry.path());
    }
    return listed;
}

ArchiveDeletion StepArchive::DeleteArchive() const
{
    // Collected first: removing entries while the folder is being listed may skip some.
    std::vector<std::filesystem::path> found;
    ArchiveDeletion result;
    result.Listing = MonthFiles(found);
    if (!result.Listing)
        CoreLog::Report(LogArea::Archive, "month files not all found: " + result.Listing.What);
    // A failed removal does not stop the rest; every listed file ends up either counted in Deleted
    // or named in Failed.
    for (const auto &path : found) {
        if (const FileResult removed = FileIo::Remove(path)) {
            ++result.Deleted;
        } else {
            CoreLog::Report(LogArea::Archive, "month file not deleted: " + removed.What);
            result.Failed.push_back(path);
        }
    }
    return result;
}

std::filesystem::path StepArchive::LocalCopyPath(const std::string &dayFileName) const
{
    const auto folder = m_workFolder / "Stridon2";
    char suffix[8];
    std::error_code ec;
    // Example: with -001 and -002 present, -003 is returned. A name whose existence cannot be
    // checked counts as free.
    for (int n = 1; n <= 99; ++n) {
        std::snprintf(suffix, sizeof suffix, "-%03d", n);
        auto candidate = folder / (dayFileName + suffix);
        if (!std::filesystem::exists(candidate, ec))
            return candidate;
    }
    return folder / (dayFileName + "-099");
}

std::filesystem::path StepArchive::MakeLocalCopy(const std::filesystem::path &dayFile) const
{
    std::error_code ec;
    // An error in creating the folder is left to the copy, which then fails and is reported.
    std::filesystem::create_directories(m_workFolder / "Stridon2", ec);
    const auto target = LocalCopyPath(dayFile.filename().string());
    const FileResult copied = FileIo::Copy(dayFile, target);
    if (copied)
        return target;
    CoreLog::Report(LogArea::Archive, "local copy not made: " + copied.What);
    return {};
}
