/*
 * Writes an ArchiveJournal in the line format its header describes, and reads it back. Serialize
 * emits the lines in a fixed order and seals them with a SHA-256 of every byte before the end
 * line. Parse accepts the text only when the header, the final line break and that seal all match.
 * It then rebuilds the fields line by line and rejects any unknown or malformed line.
 */
#include "archive/ArchiveJournal.h"

#include "archive/Sha256.h"

#include <cstdio>
#include <sstream>

namespace
{

constexpr std::string_view Header = "Stridon2 journal 1\n";

const char *ChangeName(ArchiveJournal::Change change)
{
    switch (change) {
    case ArchiveJournal::Change::Delete:
        return "delete";
    case ArchiveJournal::Change::Reset:
        return "reset";
    case ArchiveJournal::Change::Collection:
        break;
    }
    return "collection";
}

bool IsHash(const std::string &text)
{
    // Only 64 lowercase hexadecimal digits pass, so every hash in a journal must be written in
    // lowercase.
    if (text.size() != 64)
        return false;
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

constexpr char HexDigits[] = "0123456789abcdef";

void AppendHex(std::string &text, std::string_view bytes)
{
    const std::size_t at = text.size();
    // The text is grown once and filled in place, two digits a byte, high nibble first: byte 0x3C
    // becomes "3c".
    text.resize(at + bytes.size() * 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        text[at + 2 * i] = HexDigits[byte >> 4];
        text[at + 2 * i + 1] = HexDigits[byte & 0x0F];
    }
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::optional<std::string> FromHex(std::string_view text)
{
    // An odd length, or any character outside 0-9 and a-f, rejects the whole held line.
    if (text.size() % 2 != 0)
        return std::nullopt;
    std::string bytes(text.size() / 2, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const int high = HexValue(text[2 * i]);
        const int low = HexValue(text[2 * i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes[i] = static_cast<char>(high << 4 | low);
    }
    return bytes;
}

} // namespace

std::string ArchiveJournal::Serialize() const
{
    std::string text(Header);
    // The held bytes make most of a collection's journal: grown once.
    std::size_t held = 0;
    for (const std::string &bytes : Held)
        held += 6 + 2 * bytes.size();
    text.reserve(1024 + 192 * (Months.size() + Sources.size()) + held);
    text += std::string("change ") + ChangeName(What) + "\n";
    for (const Month &month : Months) {
        char line[128];
        std::snprintf(line, sizeof line, "month %04d %02d ", month.Year, month.MonthNumber);
        text += line + month.Hash + "\n";
    }
    if (!SettingsAfter.empty())
        text += "settings " + (SettingsBefore.empty() ? std::string("none") : SettingsBefore) +
                " " + SettingsAfter + "\n";
    if (Counters) {
        const JournalCounters &c = *Counters;
        text += "counters " + std::to_string(c.TotalSteps) + " " + std::to_string(c.TotalPeriod);
        for (const auto &mission : c.Missions)
            text += " " + std::to_string(mission.Status) + " " + std::to_string(mission.CurSteps) +
                    " " + std::to_string(mission.CurPeriodM);
        text += "\n";
    }
    if (!TakenAfter.empty())
        text += "taken " + TakenAfter + "\n";
    for (std::size_t i = 0; i < Sources.size(); ++i) {
        const TakenSource &source = Sources[i];
        // A name with a line break would split its line, so that source and its held line are both
        // left out, keeping the held bytes beside their source.
        if (source.Name.find('\n') != std::string::npos)
            continue;
        text += std::string("source ") + source.What + " " + std::to_string(source.Size) + " " +
                source.Hash + " " + source.Name + "\n";
        if (i < Held.size()) {
            text += "held ";
            AppendHex(text, Held[i]);
            text += '\n';
        }
    }
    text += "end " + Sha256::Of(text) + "\n";
    return text;
}

std::optional<ArchiveJournal> ArchiveJournal::Parse(std::string_view text)
{
    if (!text.starts_with(Header) || !text.ends_with("\n"))
        return std::nullopt;
    // The search starts at size - 2, so the final break is not part of the match. For "...\nend
    // H\n", body runs through the break before "end", and the seal is H.
    const std::size_t endLine = text.rfind("\nend ", text.size() - 2);
    if (endLine == std::string_view::npos)
        return std::nullopt;
    const std::string_view body = text.substr(0, endLine + 1);
    const std::string_view seal = text.substr(endLine + 5, text.size() - endLine - 6);
    if (seal != Sha256::Of(body))
        return std::nullopt;

    ArchiveJournal journal;
    bool changeSeen = false;
    // An empty line gives an empty word and rejects the journal as unknown.
    std::istringstream lines{std::string(body.substr(Header.size()))};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::string word;
        in >> word;
        if (word == "change") {
            std::string name;
            in >> name;
            if (name == "collection")
                journal.What = Change::Collection;
            else if (name == "delete")
                journal.What = Change::Delete;
            else if (name == "reset")
                journal.What = Change::Reset;
            else
                return std::nullopt;
            // A repeated change line overrides the earlier one.
            changeSeen = true;
        } else if (word == "month") {
            Month month;
            in >> month.Year >> month.MonthNumber >> month.Hash;
            // The stream check catches a missing or non-numeric field; years 0 to 9999 fit the
            // four digits Serialize writes.
            if (!in || month.MonthNumber < 1 || month.MonthNumber > 12 || month.Year < 0 ||
                month.Year > 9999 || !IsHash(month.Hash))
                return std::nullopt;
            journal.Months.push_back(month);
        } else if (word == "settings") {
            in >> journal.SettingsBefore >> journal.SettingsAfter;
            if (journal.SettingsBefore == "none")
                journal.SettingsBefore.clear();
            if (!in || !IsHash(journal.SettingsAfter) ||
                !(journal.SettingsBefore.empty() || IsHash(journal.SettingsBefore)))
                return std::nullopt;
        } else if (word == "counters") {
            JournalCounters c;
            in >> c.TotalSteps >> c.TotalPeriod;
            // Exactly two missions of three numbers follow the totals; extra words at the end of
            // the line are not read.
            for (auto &mission : c.Missions)
                in >> mission.Status >> mission.CurSteps >> mission.CurPeriodM;
            if (!in)
                return std::nullopt;
            journal.Counters = c;
        } else if (word == "taken") {
            in >> journal.TakenAfter;
            if (!IsHash(journal.TakenAfter))
                return std::nullopt;
        } else if (word == "source") {
            TakenSource source;
            std::string kind;
            in >> kind >> source.Size >> source.Hash;
            // Exactly one space must follow the hash; the rest of the line, spaces included,
            // becomes the name, which is why the name comes last.
            if (!in || kind.size() != 1 || !IsHash(source.Hash) || in.get() != ' ')
                return std::nullopt;
            source.What = kind[0];
            std::getline(in, source.Name);
            journal.Sources.push_back(source);
        } else if (word == "held") {
            // Belongs to the source line just before it.
            const auto bytes = line.size() >= 5 && line[4] == ' '
                                   ? FromHex(std::string_view(line).substr(5))
                                   : std::nullopt;
            // A held line before any source, or a second one for the same source, rejects the
            // journal.
            if (journal.Sources.size() <= journal.Held.size() || !bytes)
                return std::nullopt;
            // Sources without a held line get empty entries, so Held[i] stays with Sources[i].
            // With sources A and B where only B has a held line, Held becomes {"", bytes of B}.
            journal.Held.resize(journal.Sources.size() - 1);
            journal.Held.push_back(*bytes);
        } else {
            return std::nullopt;
        }
    }
    // The change line is the only one a journal must have.
    if (!changeSeen)
        return std::nullopt;
    return journal;
}
