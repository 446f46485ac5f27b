#pragma once

#include <filesystem>
#include <string>

// An exclusive lock on a working folder, between processes: held by whatever changes the
// archive there, and by a reader that needs it to stay still, so that two copies of the
// program (a window and a command-line export, say) never interleave their changes or
// read one half done. It is a lock on a small file in the folder ("Stridon2.lock"),
// which the system lets go when the process ends, however it ends. Within one process
// it nests: asking again while it is held gets it at once.
class FolderLock
{
public:
    // Waits until the folder is free.
    explicit FolderLock(const std::filesystem::path &folder);
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    // False when the lock file could not be opened or locked (a folder the program may
    // not write to): the holder goes on without it, as nothing can change there anyway.
    bool Held() const { return m_held; }

    static std::filesystem::path LockPath(const std::filesystem::path &folder);

private:
    std::string m_key;
    bool m_held = false;
};
