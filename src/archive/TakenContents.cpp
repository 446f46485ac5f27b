/*
 * Keeps the bytes of taken sources in one folder, one file per kind and name. Every method finds
 * its file through PathOf, which refuses names that could reach outside the folder. Keep and
 * KeepUnflushed write the file, Read returns its bytes only while they still match the source's
 * size and hash, and Forget removes it.
 */
#include "archive/TakenContents.h"

#include "archive/Sha256.h"
#include "platform/CoreLog.h"
#include "platform/FileIo.h"
#include "platform/ReadWholeFile.h"

#include <algorithm>
#include <system_error>

TakenContents::TakenContents(std::filesystem::path folder) : m_folder(std::move(folder)) {}

std::filesystem::path TakenContents::PathOf(const TakenSource &source) const
{
    // A day file's name comes from the device: only plain names become file names.
    const std::string &name = source.Name;
    // At most 64 characters of digits, letters, '.', '_' and '-', not starting with '.': no
    // separator, no "." or ".." and no hidden file can result.
    const bool plain = !name.empty() && name.size() <= 64 && name.front() != '.' &&
                       std::all_of(name.begin(), name.end(), [](char c) {
                           return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
                                  (c >= 'a' && c <= 'z') || c == '.' || c == '_' || c == '-';
                       });
    if (!plain)
        return {};
    // The kind character, a hyphen, then the name, so one name taken as two kinds gives two files.
    return m_folder / (std::string(1, source.What) + '-' + name);
}

FileResult TakenContents::Keep(const TakenSource &source, std::string_view bytes) const
{
    const auto path = PathOf(source);
    if (path.empty())
        return FileResult::Failed("keep", source.Name,
                                  std::make_error_code(std::errc::invalid_argument));
    std::error_code ec;
    std::filesystem::create_directories(m_folder, ec);
    FileResult kept = FileIo::WriteAtomic(path, bytes);
    if (!kept)
        CoreLog::Report(LogArea::Archive, "taken data not kept: " + kept.What);
    return kept;
}

FileResult TakenContents::KeepUnflushed(const TakenSource &source, std::string_view bytes) const
{
    const auto path = PathOf(source);
    // Unlike Keep, an unusable name is no failure here, so recovery goes on with the other
    // sources.
    if (path.empty())
        return FileResult::Done();
    std::error_code ec;
    std::filesystem::create_directories(m_folder, ec);
    // A write cut short leaves bytes that do not match the source; the journal that
    // carries them stays until they are flushed.
    return FileIo::WriteUnflushed(path, bytes);
}

std::optional<std::string> TakenContents::Read(const TakenSource &source) const
{
    const auto path = PathOf(source);
    if (path.empty())
        return std::nullopt;
    auto bytes = ReadWholeFile(path);
    // A missing, changed or partly written file gives nothing rather than wrong bytes.
    if (!bytes || bytes->size() != source.Size || Sha256::Of(*bytes) != source.Hash)
        return std::nullopt;
    return bytes;
}

void TakenContents::Forget(const TakenSource &source) const
{
    const auto path = PathOf(source);
    std::error_code ec;
    // Mostly nothing was kept: the device let go at once.
    if (path.empty() || !std::filesystem::exists(path, ec))
        return;
    if (const FileResult removed = FileIo::Remove(path); !removed)
        CoreLog::Report(LogArea::Archive, "taken data not dropped: " + removed.What);
}
