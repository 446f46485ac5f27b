#pragma once

#include "archive/TakenRecord.h"
#include "platform/FileResult.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The bytes of what a collection took while the device still holds them: a day file that
// could not be deleted, a transfer whose end the device did not confirm, or a collection
// cut short between its commit and the device's erase (the journal carries the bytes and
// recovery keeps them). The device counts on meanwhile; when the next collection finds
// the source grown, it takes over only the growth. One file per source in a folder
// beside the taken record, named "<kind>-<name>", dropped once the device let go of the
// source. Without it, grown data is taken whole.
class TakenContents
{
public:
    explicit TakenContents(std::filesystem::path folder);

    // Keeps the bytes of the source (replacing what was kept under its kind and name).
    FileResult Keep(const TakenSource &source, std::string_view bytes) const;
    // The same without a flush, for recovery, which flushes the file system once after
    // all of them. A name that cannot be a file name of the folder is passed over.
    FileResult KeepUnflushed(const TakenSource &source, std::string_view bytes) const;
    // The bytes kept for exactly this source: kind, name, size and hash agree.
    std::optional<std::string> Read(const TakenSource &source) const;
    // The device let go of the source: what was kept of its kind and name goes.
    void Forget(const TakenSource &source) const;

private:
    // Empty when the name cannot be a file name of the folder.
    std::filesystem::path PathOf(const TakenSource &source) const;

    std::filesystem::path m_folder;
};
