#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One piece of data a collection took over: a day file, or what a device handed over as
// pages or records, known by its name, size and SHA-256.
struct TakenSource {
    enum Kind : char { DayFile = 'F', DevicePages = 'P', DeviceRecords = 'R' };
    char What = DayFile;
    uint64_t Size = 0;
    std::string Hash; // 64 hexadecimal digits
    std::string Name; // the day file's name; "pages" or "records" for a device

    bool operator==(const TakenSource &) const = default;
};

// The record of what the last collections took, kept in "Stridon2.taken" in the working
// folder. A collection that was cut short after its counts reached the archive may have
// left day files on the device, or a device that was never told to end its transfer;
// the next collection finds them here and erases them instead of counting them twice.
//
// The file is text:
//   Stridon2 taken 1
//   <collection number> <kind F|P|R> <size> <sha256> <name>
// one line per source, oldest collection first. Only the last `KeptCollections`
// collections and at most `MaxEntries` lines are kept: a source still on a device is
// carried into each collection that finds it again, so it stays known for as long as
// it is there to be found.
class TakenRecord
{
public:
    static constexpr uint64_t KeptCollections = 16;
    static constexpr std::size_t MaxEntries = 8192;

    // Lines that do not read are left out; text that is not such a record gives an
    // empty record.
    static TakenRecord Parse(std::string_view text);
    std::string Serialize() const;

    bool Contains(const TakenSource &source) const;
    // The newest entry of that kind and name.
    std::optional<TakenSource> Latest(char what, std::string_view name) const;
    // Adds the sources as the newest collection (a source already known moves to it),
    // then forgets what lies beyond the bounds.
    void AddCollection(const std::vector<TakenSource> &sources);
    std::size_t Size() const { return m_entries.size(); }

private:
    struct Entry {
        uint64_t Collection = 0;
        TakenSource Source;
    };
    std::vector<Entry> m_entries;
    uint64_t m_last = 0;
};
