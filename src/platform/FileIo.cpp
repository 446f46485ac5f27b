#include "platform/FileIo.h"

#include "platform/ReadWholeFile.h"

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

// What an injected failure reports.
FileResult Injected(std::string_view step, const std::filesystem::path &path)
{
    FileResult result = Failed(step, path, EIO);
    result.What += " (injected)";
    return result;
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

void SyncFolder(const std::filesystem::path &folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
} // namespace

bool FileIo::InjectedFailure()
{
    ++operations;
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

void FileIo::ClearFaults()
{
    okBeforeFailure = -1;
    failForGood = false;
    operations = 0;
}

int FileIo::OperationCount()
{
    return operations;
}

FileResult FileIo::WriteAtomic(const std::filesystem::path &path, std::string_view bytes,
                               bool executable)
{
    if (InjectedFailure())
        return Injected("write", path);
    const auto folder = path.parent_path();
    std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return Failed("create a temporary file for", path, errno);
    // The ordinary permissions of a new file instead of mkstemp's 0600.
    const char *step = "set the permissions of";
    int error = ::fchmod(fd, (executable ? 0777 : 0666) & ~CreationMask()) == 0 ? 0 : errno;
    if (error == 0) {
        step = "write";
        error = WriteAll(fd, bytes);
    }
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
    SyncFolder(folder);
    return FileResult::Done();
}

FileResult FileIo::Append(const std::filesystem::path &path, std::string_view bytes)
{
    if (InjectedFailure())
        return Injected("append to", path);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0)
        return Failed("open", path, errno);
    int error = WriteAll(fd, bytes);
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
    if (InjectedFailure())
        return Injected("remove", path);
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return ec ? FileResult::Failed("remove", path.string(), ec) : FileResult::Done();
}
