#pragma once

#include "platform/FileResult.h"

#include <filesystem>
#include <string_view>

// Every file write of the core goes through here. Whole files are replaced atomically
// (temporary file in the same folder, flushed to disk, renamed over the old one), so a
// crash or a full disk never leaves a torn file. Each operation says why it failed.
// Tests can make writes fail to prove that a failed write loses nothing.
class FileIo
{
public:
    // Replaces the file with the bytes; a failure leaves the old file untouched, except
    // when the folder cannot be flushed after the rename: the new content is then in
    // place but may not be on the disk yet, and the failure says so. The new content
    // keeps the permission bits of the file it replaces; a missing file gets those of a
    // new file. With `executable` set the file gets the executable bits. A symbolic link
    // stays and the file it names is replaced (created when missing).
    static FileResult WriteAtomic(const std::filesystem::path &path, std::string_view bytes,
                                  bool executable = false);
    // Appends to the file, creating it when missing. A failed append leaves the file
    // as long as it was, without part of the bytes.
    static FileResult Append(const std::filesystem::path &path, std::string_view bytes);
    // Copies a file over the target, atomically, as WriteAtomic writes it.
    static FileResult Copy(const std::filesystem::path &from, const std::filesystem::path &to);
    // Deletes a file; a missing file counts as deleted.
    static FileResult Remove(const std::filesystem::path &path);

    // The pieces of a change that spans several files (the archive's journal): a file
    // written without a flush (created or truncated), a rename, and the flushes that
    // make a whole group of such writes durable at once. A file written to be renamed
    // over `replacing` later gets the permission bits of that file now.
    static FileResult WriteUnflushed(const std::filesystem::path &path, std::string_view bytes,
                                     const std::filesystem::path &replacing = {});
    static FileResult Rename(const std::filesystem::path &from, const std::filesystem::path &to);
    // Flushes everything written to the file system that holds the folder (syncfs): one
    // flush for any number of files.
    static FileResult SyncFileSystem(const std::filesystem::path &folder);
    // Flushes a folder's entries: renames and deletes in it become durable.
    static FileResult SyncFolder(const std::filesystem::path &folder);

    // Number of flushes (file, folder or file system) since the last ClearFaults().
    static int FlushCount();

    // Test seam: the next `okCount` operations succeed, then operations fail; with
    // `persistent` false only one fails and the following succeed again.
    static void FailAfter(int okCount, bool persistent = false);
    // Test seam for a full disk: the next `okCount` writes succeed, then every write fails
    // with "No space left on device"; renames, deletes and flushes still work.
    static void DiskFullAfter(int okCount);
    // Test seam for a disk pulled after a rename: the flush of the folder that makes
    // WriteAtomic's rename durable fails with `error` (an errno value; 0 for none), from
    // the WriteAtomic after the next `okCount` on.
    static void FolderFlushFails(int error, int okCount = 0);
    static void ClearFaults();
    // Number of write operations attempted since the last ClearFaults().
    static int OperationCount();

private:
    static bool InjectedFailure(bool writes = false);
};
