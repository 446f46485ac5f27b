#include "platform/FileIo.h"

#include "platform/ReadWholeFile.h"
#include "platform/StepWatch.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace
{
// -1: no fault armed. Otherwise the number of operations that still succeed.
std::atomic<int> okBeforeFailure{-1};
std::atomic<bool> failForGood{false};
std::atomic<int> operations{0};
std::atomic<int> flushes{0};
// -1: the disk has room. Otherwise the number of writes that still find room.
std::atomic<int> writesBeforeFull{-1};
// 0, or the errno every folder flush after a rename fails with.
std::atomic<int> folderFlushError{0};
// The number of folder flushes after a rename that still succeed before that.
std::atomic<int> folderFlushesBeforeFailure{0};

// 0, or the errno of the failed write.
int WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

std::error_code SystemError(int error)
{
    return {error, std::generic_category()};
}

FileResult Failed(std::string_view step, const std::filesystem::path &path, int error)
{
    return FileResult::Failed(step, path.string(), SystemError(error));
}

// What an injected failure reports: a full disk once it is full, else an input/output
// error.
FileResult Injected(std::string_view step, const std::filesystem::path &path)
{
    FileResult result = Failed(step, path, writesBeforeFull == 0 ? ENOSPC : EIO);
    result.What += " (injected)";
    return result;
}

// Tells the step watcher what is about to happen.
void Announce(std::string_view step, const std::filesystem::path &path)
{
    StepWatch::Step(std::string(step) + " " + path.string());
}

// The process's file creation mask, read once: reading it means setting it, which must
// not race with another thread's write.
mode_t CreationMask()
{
    static const mode_t mask = [] {
        const mode_t m = ::umask(0);
        ::umask(m);
        return m;
    }();
    return mask;
}

// True for the errors of a folder that cannot be flushed at all rather than of a flush
// that failed: file systems that do not flush folders, and a folder this process may
// write into but not open for reading.
bool FolderCannotBeFlushed(int error)
{
    return error == EINVAL || error == ENOTSUP || error == EROFS || error == EACCES;
}

// Follows symbolic links from `path` to the file they name, which need not exist: a write
// to a link replaces that file and keeps the link. 0, or the errno of a link that cannot
// be read or of a loop.
int FollowLinks(std::filesystem::path &path)
{
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st = {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return 0;
        std::error_code ec;
        const std::filesystem::path target = std::filesystem::read_symlink(path, ec);
        if (ec)
            return ec.value();
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return ELOOP;
}

// The permission bits a file that replaces `path` gets: those of the file it replaces,
// so that a file the user made private stays private, else those of a new file. Set-id
// bits are not carried over to new content. An executable file gets the executable bit
// for its owner and for everyone who may read it.
mode_t ReplacementMode(const std::filesystem::path &path, bool executable)
{
    struct stat st = {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return (executable ? 0777 : 0666) & ~CreationMask();
    mode_t mode = st.st_mode & 0777;
    if (executable)
        mode |= S_IXUSR | ((mode & 0044) >> 2);
    return mode;
}

int SyncFolderNow(const std::filesystem::path &folder)
{
    ++flushes;
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}
} // namespace

bool FileIo::InjectedFailure(bool writes)
{
    ++operations;
    if (writes) {
        const int room = writesBeforeFull.load();
        if (room == 0)
            return true;
        if (room > 0)
            writesBeforeFull = room - 1;
    }
    int left = okBeforeFailure.load();
    if (left < 0)
        return false;
    if (left > 0) {
        okBeforeFailure = left - 1;
        return false;
    }
    if (!failForGood)
        okBeforeFailure = -1;
    return true;
}

void FileIo::FailAfter(int okCount, bool persistent)
{
    failForGood = persistent;
    okBeforeFailure = okCount < 0 ? 0 : okCount;
}

void FileIo::DiskFullAfter(int okCount)
{
    writesBeforeFull = okCount < 0 ? 0 : okCount;
}

void FileIo::FolderFlushFails(int error, int okCount)
{
    folderFlushError = error;
    folderFlushesBeforeFailure = okCount < 0 ? 0 : okCount;
}

void FileIo::ClearFaults()
{
    okBeforeFailure = -1;
    failForGood = false;
    writesBeforeFull = -1;
    folderFlushError = 0;
    folderFlushesBeforeFailure = 0;
    operations = 0;
    flushes = 0;
}

int FileIo::FlushCount()
{
    return flushes;
}

int FileIo::OperationCount()
{
    return operations;
}

FileResult FileIo::WriteAtomic(const std::filesystem::path &given, std::string_view bytes,
                               bool executable)
{
    Announce("write", given);
    if (InjectedFailure(true))
        return Injected("write", given);
    std::filesystem::path path = given;
    if (const int error = FollowLinks(path); error != 0)
        return Failed("follow the link", given, error);
    const auto folder = path.parent_path();
    std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return Failed("create a temporary file for", path, errno);
    // Instead of mkstemp's 0600.
    const char *step = "set the permissions of";
    int error = ::fchmod(fd, ReplacementMode(path, executable)) == 0 ? 0 : errno;
    if (error == 0) {
        step = "write";
        error = WriteAll(fd, bytes);
    }
    if (error == 0)
        ++flushes;
    if (error == 0 && ::fsync(fd) != 0) {
        step = "flush";
        error = errno;
    }
    if (::close(fd) != 0 && error == 0) {
        step = "close";
        error = errno;
    }
    if (error == 0 && std::rename(pattern.c_str(), path.c_str()) != 0) {
        step = "rename";
        error = errno;
    }
    if (error != 0) {
        ::unlink(pattern.c_str());
        return Failed(step, path, error);
    }
    // On a device disk (vfat) the rename lasts only once its folder is flushed.
    int injected = folderFlushError.load();
    if (injected != 0 && folderFlushesBeforeFailure > 0) {
        --folderFlushesBeforeFailure;
        injected = 0;
    }
    const int flushError = injected != 0 ? injected : SyncFolderNow(folder);
    if (flushError != 0 && !FolderCannotBeFlushed(flushError)) {
        FileResult result = Failed("flush the folder of", path, flushError);
        if (injected != 0)
            result.What += " (injected)";
        result.What += "; the new content is in place but may not be on the disk yet";
        return result;
    }
    return FileResult::Done();
}

FileResult FileIo::Append(const std::filesystem::path &path, std::string_view bytes)
{
    Announce("append to", path);
    if (InjectedFailure(true))
        return Injected("append to", path);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0)
        return Failed("open", path, errno);
    const off_t before = ::lseek(fd, 0, SEEK_END);
    int error = WriteAll(fd, bytes);
    // A write stopped part-way (a full disk) would leave half a record: cut it off.
    if (error != 0 && before >= 0)
        (void)::ftruncate(fd, before);
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error == 0 ? FileResult::Done() : Failed("append to", path, error);
}

FileResult FileIo::Copy(const std::filesystem::path &from, const std::filesystem::path &to)
{
    errno = 0;
    const std::optional<std::string> bytes = ReadWholeFile(from);
    if (!bytes)
        return Failed("read", from, errno != 0 ? errno : EIO);
    return WriteAtomic(to, *bytes);
}

FileResult FileIo::Remove(const std::filesystem::path &path)
{
    Announce("remove", path);
    if (InjectedFailure())
        return Injected("remove", path);
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return ec ? FileResult::Failed("remove", path.string(), ec) : FileResult::Done();
}

FileResult FileIo::WriteUnflushed(const std::filesystem::path &path, std::string_view bytes,
                                  const std::filesystem::path &replacing)
{
    Announce("write beside", path);
    if (InjectedFailure(true))
        return Injected("write", path);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return Failed("create", path, errno);
    // Also when the file was left over from an earlier change: it may have another mode.
    int error = 0;
    if (!replacing.empty() && ::fchmod(fd, ReplacementMode(replacing, false)) != 0)
        error = errno;
    if (error == 0)
        error = WriteAll(fd, bytes);
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error == 0 ? FileResult::Done() : Failed("write", path, error);
}

FileResult FileIo::Rename(const std::filesystem::path &from, const std::filesystem::path &to)
{
    Announce("rename", from);
    if (InjectedFailure())
        return Injected("rename", from);
    if (std::rename(from.c_str(), to.c_str()) != 0)
        return Failed("rename", from, errno);
    return FileResult::Done();
}

FileResult FileIo::SyncFileSystem(const std::filesystem::path &folder)
{
    Announce("flush the file system of", folder);
    if (InjectedFailure())
        return Injected("flush the file system of", folder);
    ++flushes;
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Failed("open", folder, errno);
    // syncfs reports the write errors of the files it flushed (since Linux 5.8).
    const int error = ::syncfs(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error == 0 ? FileResult::Done() : Failed("flush the file system of", folder, error);
}

FileResult FileIo::SyncFolder(const std::filesystem::path &folder)
{
    Announce("flush", folder);
    if (InjectedFailure())
        return Injected("flush", folder);
    const int error = SyncFolderNow(folder);
    return error == 0 ? FileResult::Done() : Failed("flush", folder, error);
}
