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

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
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

bool FileIo::WriteAtomic(const std::filesystem::path &path, std::string_view bytes, bool executable)
{
    if (InjectedFailure())
        return false;
    const auto folder = path.parent_path();
    std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    // The ordinary permissions of a new file instead of mkstemp's 0600.
    bool ok = ::fchmod(fd, (executable ? 0777 : 0666) & ~CreationMask()) == 0;
    ok = ok && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok)
        ok = std::rename(pattern.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(pattern.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

bool FileIo::Append(const std::filesystem::path &path, std::string_view bytes)
{
    if (InjectedFailure())
        return false;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const bool ok = WriteAll(fd, bytes);
    return (::close(fd) == 0) && ok;
}

bool FileIo::Copy(const std::filesystem::path &from, const std::filesystem::path &to)
{
    const std::optional<std::string> bytes = ReadWholeFile(from);
    return bytes && WriteAtomic(to, *bytes);
}

bool FileIo::Remove(const std::filesystem::path &path)
{
    if (InjectedFailure())
        return false;
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return !ec;
}
