/*
 * Reads and writes the taken record: a header line, then one line per source, "<collection> <kind>
 * <size> <hash> <name>". Parse drops any line that does not fit and keeps the highest collection
 * number in m_last. AddCollection numbers each new collection one above m_last. Serialize writes
 * the entries in the order they are held, which Parse reads back in the same order.
 */
#include "archive/TakenRecord.h"

#include <algorithm>
#include <charconv>

namespace
{

constexpr std::string_view Header = "Stridon2 taken 1";

bool ReadNumber(std::string_view &text, uint64_t &value)
{
    // Needs at least one digit followed by a space, and consumes that space too; a number at the
    // end of the line, or one too large for uint64_t, fails.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data() || end == text.data() + text.size() ||
        *end != ' ')
        return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()) + 1);
    return true;
}

bool IsHash(std::string_view text)
{
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

} // namespace

TakenRecord TakenRecord::Parse(std::string_view text)
{
    TakenRecord record;
    if (!text.starts_with(Header))
        return record;
    // The rest of the header line is read as a first entry line and dropped by the checks below.
    text.remove_prefix(Header.size());
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        Entry entry;
        if (!ReadNumber(line, entry.Collection) || line.size() < 2 || line[1] != ' ')
            continue;
        entry.Source.What = line[0];
        if (entry.Source.What != TakenSource::DayFile &&
            entry.Source.What != TakenSource::DevicePages &&
            entry.Source.What != TakenSource::DeviceRecords)
            continue;
        line.remove_prefix(2);
        // After the size come 64 lower-case hex digits, a space, and a name of at least one
        // character that runs to the end of the line and may hold spaces.
        if (!ReadNumber(line, entry.Source.Size) || line.size() < 66 ||
            !IsHash(line.substr(0, 64)) || line[64] != ' ')
            continue;
        entry.Source.Hash = std::string(line.substr(0, 64));
        entry.Source.Name = std::string(line.substr(65));
        record.m_last = std::max(record.m_last, entry.Collection);
        record.m_entries.push_back(std::move(entry));
    }
    return record;
}

std::string TakenRecord::Serialize() const
{
    std::string text(Header);
    text += '\n';
    for (const Entry &entry : m_entries) {
        text += std::to_string(entry.Collection) + ' ' + entry.Source.What + ' ' +
                std::to_string(entry.Source.Size) + ' ' + entry.Source.Hash + ' ' +
                entry.Source.Name + '\n';
    }
    return text;
}

bool TakenRecord::Contains(const TakenSource &source) const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const Entry &entry) { return entry.Source == source; });
}

std::optional<TakenSource> TakenRecord::Latest(char what, std::string_view name) const
{
    const Entry *latest = nullptr;
    for (const Entry &entry : m_entries) {
        // Because of >=, the later of two entries with the same collection number wins.
        if (entry.Source.What == what && entry.Source.Name == name &&
            (!latest || entry.Collection >= latest->Collection))
            latest = &entry;
    }
    return latest ? std::optional(latest->Source) : std::nullopt;
}

void TakenRecord::AddCollection(const std::vector<TakenSource> &sources)
{
    if (sources.empty())
        return;
    const uint64_t collection = ++m_last;
    // Any held entry equal to a new source is dropped, so that source is kept only under the new
    // collection.
    std::erase_if(m_entries, [&](const Entry &entry) {
        return std::find(sources.begin(), sources.end(), entry.Source) != sources.end();
    });
    for (const TakenSource &source : sources) {
        // A name with a line break would break the file's lines; day file names never
        // hold one.
        if (source.Name.find('\n') == std::string::npos)
            m_entries.push_back({collection, source});
    }
    // Only the last KeptCollections numbers survive, the new one included: an entry stays while
    // its number is above collection − KeptCollections.
    std::erase_if(m_entries, [&](const Entry &entry) {
        return entry.Collection + KeptCollections <= collection;
    });
    // Entries are appended at the back, so cutting from the front drops the oldest first.
    if (m_entries.size() > MaxEntries)
        m_entries.erase(m_entries.begin(), m_entries.begin() + static_cast<std::ptrdiff_t>(
                                                                   m_entries.size() - MaxEntries));
}
