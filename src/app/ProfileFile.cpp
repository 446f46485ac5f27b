/*
 * Reads and writes keys of an INI-style profile file. Every read loads the whole file again and
 * takes the first section with the given name and the first matching key in it. Every write reads
 * the file, rebuilds its text with one value replaced or appended, and writes the result
 * atomically. Names match without surrounding blanks and with letter case ignored. A leading UTF-8
 * byte-order mark is skipped on reading and kept on writing, and writes hold one process-wide
 * mutex.
 */
#include "app/ProfileFile.h"

#include "platform/CoreLog.h"
#include "platform/FileIo.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace
{

constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Bytes go to std::tolower as unsigned char, so bytes above 0x7F never reach it as
        // negative values.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// One line of the file, without its line end.
struct Line {
    std::string_view text;
    std::string_view end; // "\r\n", "\n" or "" for the last line
};

std::vector<Line> SplitLines(std::string_view content)
{
    std::vector<Line> lines;
    while (!content.empty()) {
        const auto lf = content.find('\n');
        if (lf == std::string_view::npos) {
            lines.push_back({content, {}});
            break;
        }
        std::size_t textEnd = lf;
        // "a\r\nb" gives the line "a" with end "\r\n" and the line "b" with no end. A \r not right
        // before \n stays in the text, and content ending in a line end gives no empty last line.
        if (textEnd > 0 && content[textEnd - 1] == '\r')
            --textEnd;
        lines.push_back({content.substr(0, textEnd), content.substr(textEnd, lf + 1 - textEnd)});
        content.remove_prefix(lf + 1);
    }
    return lines;
}

// The section name of a "[name]" line. A line that opens a bracket but never closes it
// is no section header: it is kept as an unknown line and does not end the section.
bool SectionName(std::string_view line, std::string_view &name)
{
    line = Trim(line);
    if (line.empty() || line.front() != '[')
        return false;
    // The last ']' closes the name: "[a]b]" names "a]b", text after the last ']' is ignored, and
    // "[]" is a header with an empty name.
    const auto close = line.rfind(']');
    if (close == std::string_view::npos || close == 0)
        return false;
    name = Trim(line.substr(1, close - 1));
    return true;
}

bool KeyValue(std::string_view line, std::string_view &key, std::string_view &value)
{
    // Only the first '=' splits, so a value may itself hold '='. A line such as "=x" has an empty
    // key and is no entry.
    const auto equals = line.find('=');
    if (equals == std::string_view::npos)
        return false;
    key = Trim(line.substr(0, equals));
    value = Trim(line.substr(equals + 1));
    return !key.empty();
}

// The whole file. A missing file is empty; the reason when the file exists but cannot
// be read (no access, a folder, an I/O error).
std::error_code ReadWhole(const std::filesystem::path &path, std::string &content)
{
    content.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // A missing file counts as empty and as no error, so reads fall back to their defaults and a
    // write creates the file.
    if (fd < 0)
        return errno == ENOENT ? std::error_code()
                               : std::error_code(errno, std::generic_category());
    char chunk[65536];
    int error = 0;
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = errno;
        if (n <= 0)
            break;
        content.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (error != 0)
        content.clear();
    return {error, std::generic_category()};
}

bool Quoted(std::string_view value)
{
    return value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
           value.back() == value.front();
}

} // namespace

ProfileFile::ProfileFile(std::filesystem::path path) : m_path(std::move(path)) {}

bool ProfileFile::Lookup(std::string_view content, std::string_view section, std::string_view key,
                         std::string &value)
{
    // Names are compared without their surrounding blanks, as the file's names are.
    section = Trim(section);
    key = Trim(key);
    std::string_view view = content;
    if (view.starts_with(Utf8Bom))
        view.remove_prefix(Utf8Bom.size());

    bool inSection = false;
    bool sectionSeen = false;
    for (const Line &line : SplitLines(view)) {
        std::string_view name;
        if (SectionName(line.text, name)) {
            // Only the first section of a name counts, as with the profile functions.
            if (inSection)
                return false;
            // sectionSeen keeps a later section of the same name from being entered. Headers of
            // other names before the match only leave inSection false.
            inSection = !sectionSeen && SameName(name, section);
            sectionSeen = sectionSeen || inSection;
            continue;
        }
        std::string_view lineKey, lineValue;
        // The value was trimmed by KeyValue and loses one pair of matching outer quotes, so Name =
        // " a " gives " a " with its inner blanks.
        if (inSection && KeyValue(line.text, lineKey, lineValue) && SameName(lineKey, key)) {
            if (Quoted(lineValue))
                lineValue = lineValue.substr(1, lineValue.size() - 2);
            value.assign(lineValue);
            return true;
        }
    }
    return false;
}

namespace
{
std::string ReadOrEmpty(const std::filesystem::path &path)
{
    std::string content;
    ReadWhole(path, content);
    return content;
}
} // namespace

int ProfileFile::ReadInt(std::string_view section, std::string_view key, int defaultValue) const
{
    std::string value;
    // A read error, a missing key and a present but empty value all give the default; otherwise
    // "12abc" gives 12 and "abc" gives 0.
    if (!Lookup(ReadOrEmpty(m_path), section, key, value) || value.empty())
        return defaultValue;
    return ParseInt(value);
}

int ProfileFile::ParseInt(std::string_view value)
{
    std::size_t i = 0;
    while (i < value.size() && (value[i] == ' ' || value[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == '-' || value[i] == '+'))
        negative = value[i++] == '-';
    // Accumulate in 32 bits with wrap-around, as the classic conversion does.
    uint32_t number = 0;
    // "4294967297" gives 1, and "-1" gives 4294967295, which the cast turns back into -1. Blanks
    // are skipped only before the sign, so "- 5" gives 0.
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
        number = number * 10u + static_cast<uint32_t>(value[i] - '0');
    if (negative)
        number = 0u - number;
    return static_cast<int>(number);
}

std::string ProfileFile::ReadString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, std::size_t bufferSize) const
{
    std::string value;
    // A missing key gives the trimmed default, so both kinds of result come back without outer
    // blanks.
    if (!Lookup(ReadOrEmpty(m_path), section, key, value))
        value.assign(Trim(defaultValue));
    if (bufferSize == 0)
        return {};
    // bufferSize counts a terminating zero. With bufferSize 5, the UTF-8 text "abc" followed by é
    // (bytes C3 A9) is cut at byte 4, which is A9; the cut steps back to 3, leaving "abc".
    if (value.size() > bufferSize - 1) {
        std::size_t cut = bufferSize - 1;
        // Step back over continuation bytes so no character is split.
        while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80)
            --cut;
        value.resize(cut);
    }
    return value;
}

std::string ProfileFile::ReadPath(std::string_view section, std::string_view key,
                                  std::size_t bufferSize) const
{
    std::string value;
    // A path is never shortened: one longer than bufferSize - 1 bytes is logged and dropped, and
    // bufferSize 0 gives empty without a log entry.
    if (!Lookup(ReadOrEmpty(m_path), section, key, value) || bufferSize == 0)
        return {};
    if (value.size() > bufferSize - 1) {
        CoreLog::Report(LogArea::Settings, "[" + std::string(section) + "] " + std::string(key) +
                                               " is not used: the path is longer than " +
                                               std::to_string(bufferSize - 1) + " bytes");
        return {};
    }
    return value;
}

FileResult ProfileFile::WriteInt(std::string_view section, std::string_view key, int value)
{
    return WriteString(section, key, std::to_string(value));
}

namespace
{

// The update thread writes its keys beside the user-interface thread; one write at a
// time, so that neither rewrites the file from a copy that misses the other's key.
std::mutex &WriteTurn()
{
    static std::mutex writing;
    return writing;
}

} // namespace

FileResult
ProfileFile::SettleWith(const std::filesystem::path &prepared,
                        const std::function<Settle(const std::optional<std::string> &)> &decide,
                        const std::function<std::string(std::string_view)> &rewrite)
{
    // decide sees the current text, or nothing when the file does not exist. Keep leaves the file,
    // Replace renames prepared over it, and Rewrite writes rewrite's result built from the current
    // text. All of this runs under the same mutex as WriteString, so no write lands between this
    // read and this write.
    const std::lock_guard guard(WriteTurn());
    std::string content;
    if (const std::error_code error = ReadWhole(m_path, content))
        return FileResult::Failed("read", m_path.string(), error);
    std::error_code ec;
    // ReadWhole gives the same empty text for a missing file and an empty one, so existence is
    // checked separately; an error in that check counts as missing.
    const bool exists = std::filesystem::exists(m_path, ec);
    switch (decide(exists ? std::optional<std::string>(content) : std::nullopt)) {
    case Settle::Keep:
        return FileResult::Done();
    case Settle::Replace:
        return FileIo::Rename(prepared, m_path);
    case Settle::Rewrite:
        break;
    }
    return FileIo::WriteAtomic(m_path, rewrite(content));
}

FileResult ProfileFile::WriteString(std::string_view section, std::string_view key,
                                    std::string_view value)
{
    const std::lock_guard guard(WriteTurn());
    const std::string where = "[" + std::string(section) + "] " + std::string(key);
    std::string content;
    // A file that exists but cannot be read is left alone, since rewriting from empty content
    // would keep only the new key.
    if (const std::error_code error = ReadWhole(m_path, content)) {
        const FileResult unread = FileResult::Failed("read", m_path.string(), error);
        CoreLog::Report(LogArea::Settings, where + " not written: " + unread.What);
        return unread;
    }
    FileResult result = FileIo::WriteAtomic(m_path, Rewrite(content, section, key, value));
    if (!result)
        CoreLog::Report(LogArea::Settings, where + " not written: " + result.What);
    return result;
}

std::string ProfileFile::Rewrite(std::string_view content, std::string_view section,
                                 std::string_view key, std::string_view value)
{
    // Only the value's first line is kept, so a value holding a line break cannot add lines or
    // keys to the file.
    value = value.substr(0, value.find_first_of("\r\n"));
    // The key is written as given but found without its surrounding blanks, so a key
    // such as "Local " is replaced on the next write instead of appended again.
    const std::string entry = std::string(key) + "=" + std::string(value);
    section = Trim(section);
    key = Trim(key);
    std::string_view view = content;
    const bool bom = view.starts_with(Utf8Bom);
    if (bom)
        view.remove_prefix(Utf8Bom.size());
    const std::vector<Line> lines = SplitLines(view);

    // New lines take the file's own line end.
    std::string_view newline = "\n";
    for (const Line &line : lines) {
        if (!line.end.empty()) {
            newline = line.end;
            break;
        }
    }

    // lastEntry starts at the matching header and moves to each non-blank line of the section. An
    // appended key therefore follows the section's last entry and comes before any blank lines
    // that separate it from the next section.
    std::size_t lastEntry = lines.size(); // its last non-blank line
    std::size_t keyLine = lines.size();
    bool sectionSeen = false;
    bool inSection = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view name;
        if (SectionName(lines[i].text, name)) {
            if (inSection)
                break;
            inSection = !sectionSeen && SameName(name, section);
            if (inSection) {
                sectionSeen = true;
                lastEntry = i;
            }
            continue;
        }
        if (!inSection)
            continue;
        if (!Trim(lines[i].text).empty())
            lastEntry = i;
        std::string_view lineKey, lineValue;
        if (KeyValue(lines[i].text, lineKey, lineValue) && SameName(lineKey, key)) {
            keyLine = i;
            break;
        }
    }

    std::string out;
    out.reserve(content.size() + section.size() + key.size() + value.size() + 8);
    if (bom)
        out.append(Utf8Bom);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i == keyLine) {
            const auto equals = lines[i].text.find('=');
            // "Local = x" set to 5 becomes "Local =5": the text before '=' and the line's end are
            // kept, and everything after '=' is replaced.
            out.append(lines[i].text.substr(0, equals)); // only the value changes
            out.append("=").append(value);
        } else {
            out.append(lines[i].text);
        }
        std::string_view end = lines[i].end;
        if (end.empty() && (i == lastEntry && keyLine == lines.size() && sectionSeen))
            end = newline; // the last line gets an end before the appended key
        out.append(end);
        if (i == lastEntry && sectionSeen && keyLine == lines.size())
            out.append(entry).append(newline);
    }
    // With no section of that name, a header and the entry are added at the end, after a line end
    // if the text lacked one. Empty content becomes just these two lines.
    if (!sectionSeen) {
        if (!out.empty() && out.back() != '\n')
            out.append(newline);
        out.append("[").append(section).append("]").append(newline);
        out.append(entry).append(newline);
    }
    return out;
}
