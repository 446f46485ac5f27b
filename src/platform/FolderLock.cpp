/*
 * Counts nested holds per folder in one process-wide table behind a mutex, so only the first
 * holder of a folder opens and flocks the lock file and only the last to leave closes it.
 */
#include "platform/FolderLock.h"

#include <cerrno>
#include <map>
#include <mutex>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

struct Holding {
    int Fd = -1;
    int Count = 0;
};

// The locks this process holds, by folder.
std::mutex g_lock;
std::map<std::string, Holding> g_held;

} // namespace

fs::path FolderLock::LockPath(const fs::path &folder)
{
    return folder / "Stridon2.lock";
}

FolderLock::FolderLock(const fs::path &folder)
{
    std::error_code ec;
    // weakly_canonical lets different spellings of one folder share a key; when it fails, the path
    // is used as given.
    const fs::path absolute = fs::weakly_canonical(folder, ec);
    m_key = (ec ? folder : absolute).string();
    // The mutex stays held while flock waits, so other threads asking for any folder lock wait as
    // well.
    const std::lock_guard guard(g_lock);
    Holding &holding = g_held[m_key];
    if (holding.Count == 0) {
        const int fd = ::open(LockPath(m_key).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) {
            // Dropping the fresh zero-count entry lets a later request try the file again.
            g_held.erase(m_key);
            return;
        }
        int locked;
        do
            locked = ::flock(fd, LOCK_EX);
        while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            ::close(fd);
            g_held.erase(m_key);
            return;
        }
        holding.Fd = fd;
    }
    ++holding.Count;
    m_held = true;
}

FolderLock::~FolderLock()
{
    if (!m_held)
        return;
    const std::lock_guard guard(g_lock);
    const auto found = g_held.find(m_key);
    // Only the destructor that brings the count to zero lets the file go.
    if (found == g_held.end() || --found->second.Count > 0)
        return;
    // Closing the file lets the lock go.
    ::close(found->second.Fd);
    g_held.erase(found);
}
