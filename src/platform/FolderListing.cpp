#include "platform/FolderListing.h"

#include <atomic>
#include <system_error>

namespace fs = std::filesystem;

namespace
{
// -1: no fault armed. Otherwise the number of entries a listing reads before it fails.
std::atomic<int> entriesBeforeFailure{-1};
std::atomic<bool> failForGood{false};

// True when an injected fault stops a listing that has read `read` entries.
bool InjectedStop(std::size_t read)
{
    const int limit = entriesBeforeFailure.load();
    if (limit < 0 || read < static_cast<std::size_t>(limit))
        return false;
    if (!failForGood)
        entriesBeforeFailure = -1;
    return true;
}
} // namespace

FileResult FolderListing::Read(const fs::path &folder, std::vector<fs::directory_entry> &entries)
{
    entries.clear();
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec == std::errc::no_such_file_or_directory)
        return FileResult::Done();
    // Stepping on is where a read error shows; the range-for form would throw it.
    for (const fs::directory_iterator end; !ec; it.increment(ec)) {
        if (InjectedStop(entries.size())) {
            FileResult result = FileResult::Failed("list", folder.string(),
                                                   std::make_error_code(std::errc::io_error));
            result.What += " (injected)";
            return result;
        }
        if (it == end)
            return FileResult::Done();
        entries.push_back(*it);
    }
    return FileResult::Failed("list", folder.string(), ec);
}

void FolderListing::FailAfter(int entries, bool persistent)
{
    failForGood = persistent;
    entriesBeforeFailure = entries < 0 ? 0 : entries;
}

void FolderListing::ClearFaults()
{
    entriesBeforeFailure = -1;
    failForGood = false;
}
