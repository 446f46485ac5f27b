/*
 * Reads the device's day files. A file's name gives its date. Text files are cut into pieces of at
 * most 79 characters, and each piece is parsed like the scanf pattern of two times and a step
 * count. Binary files are decoded into 1440 minute counts. The helpers in the anonymous namespace
 * do the digit and scanf-style reading that the public functions share.
 */
#include "archive/DayFileFormat.h"

#include <cctype>

namespace
{

bool Digits(std::string_view text)
{
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// Every character is assumed to be a digit, so callers check with Digits first; "0412" gives 412.
int Number(std::string_view digits)
{
    int value = 0;
    for (const char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

std::optional<DayFileDate> NameDate(std::string_view name)
{
    // Only the length and the eight leading digits are checked, and the last four characters are
    // not looked at here. Day 31 is accepted in every month, so 20230231 still gives a date.
    if (name.size() != 12 || !Digits(name.substr(0, 8)))
        return std::nullopt;
    DayFileDate date{Number(name.substr(0, 4)), Number(name.substr(4, 2)),
                     Number(name.substr(6, 2))};
    if (date.Month < 1 || date.Month > 12 || date.Day < 1 || date.Day > 31)
        return std::nullopt;
    return date;
}

bool IsBlank(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// A conversion as "%d" makes it: blanks, an optional sign, at least one digit. Values
// beyond the int range are held at its limit (they fail every range check anyway).
bool ReadInt(std::string_view text, std::size_t &at, int &value)
{
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    const std::size_t first = at;
    long long number = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        // The number stops growing once it reaches ten digits' worth, so a long run of digits
        // cannot overflow long long, yet every digit is still consumed.
        if (number < 10000000000LL)
            number = number * 10 + (text[at] - '0');
        ++at;
    }
    if (at == first)
        return false;
    if (negative)
        number = -number;
    // Clamping keeps the conversion to int defined: 99999999999 becomes 2147483647, which no range
    // check accepts.
    value = number > 2147483647LL    ? 2147483647
            : number < -2147483647LL ? -2147483647
                                     : static_cast<int>(number);
    return true;
}

bool ReadLiteral(std::string_view text, std::size_t &at, char literal)
{
    if (at >= text.size() || text[at] != literal)
        return false;
    ++at;
    return true;
}

} // namespace

std::optional<DayFileDate> TextDayFileDate(std::string_view name)
{
    auto date = NameDate(name);
    // Text files add a year range on top of the name checks, while binary names keep any
    // four-digit year.
    if (date && (date->Year < 2012 || date->Year > 2099))
        return std::nullopt;
    return date;
}

std::optional<DayFileDate> BinaryDayFileDate(std::string_view name)
{
    return NameDate(name);
}

bool HasExtension(std::string_view name, std::string_view extension)
{
    // A name shorter than the extension cannot end in it, and this check also keeps the substr
    // below in range.
    if (name.size() < extension.size())
        return false;
    const std::string_view tail = name.substr(name.size() - extension.size());
    for (std::size_t i = 0; i < tail.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(tail[i])) !=
            std::tolower(static_cast<unsigned char>(extension[i])))
            return false;
    }
    return true;
}

std::vector<std::string_view> TextDayFilePieces(std::string_view content)
{
    constexpr std::size_t MaxPiece = 79;
    std::vector<std::string_view> pieces;
    while (!content.empty()) {
        std::size_t length = 0;
        // A piece ends after its newline or at 79 characters, whichever comes first. A
        // 100-character line with its newline gives a 79-character piece and then a 22-character
        // piece that ends in the newline.
        while (length < content.size() && length < MaxPiece) {
            if (content[length++] == '\n')
                break;
        }
        pieces.push_back(content.substr(0, length));
        content.remove_prefix(length);
    }
    return pieces;
}

std::optional<TextPeriod> ParseTextDayLine(std::string_view piece)
{
    // Text after a zero byte is cut off before parsing.
    const auto zero = piece.find('\0');
    if (zero != std::string_view::npos)
        piece = piece.substr(0, zero);
    TextPeriod p;
    std::size_t at = 0;
    // Blanks are skipped only before numbers, since ReadLiteral skips none: "8: 05" reads, but "8
    // :05" fails at the colon.
    if (!ReadInt(piece, at, p.StartHour) || !ReadLiteral(piece, at, ':') ||
        !ReadInt(piece, at, p.StartMinute) || !ReadLiteral(piece, at, '~') ||
        !ReadInt(piece, at, p.EndHour) || !ReadLiteral(piece, at, ':') ||
        !ReadInt(piece, at, p.EndMinute))
        return std::nullopt;
    // The blank of the pattern matches any run of blanks, and so does "%d" itself.
    if (!ReadInt(piece, at, p.Steps))
        return std::nullopt;
    const auto within = [](int value, int low, int high) { return value >= low && value <= high; };
    // Steps has no upper bound here, and only values below 1 are rejected.
    if (!within(p.StartHour, 0, 23) || !within(p.StartMinute, 0, 59) || !within(p.EndHour, 0, 23) ||
        !within(p.EndMinute, 0, 59) || p.Steps < 1)
        return std::nullopt;
    return p;
}

std::optional<DayCounts> ParseBinaryDayFile(std::string_view bytes)
{
    if (bytes.size() != BinaryDayFileSize)
        return std::nullopt;
    DayCounts counts{};
    for (int h = 0; h < 24; ++h) {
        // Each 512-byte block holds four hours of 120 bytes. Hour 5 starts at 1 x 512 + 1 x 120 =
        // 632, and the block of hours 20..23 ends at 5 x 512 + 480 = 3040, inside the 3072 bytes.
        const std::size_t hourStart = static_cast<std::size_t>(h / 4) * 512 + (h % 4) * 120;
        for (int m = 0; m < 60; ++m) {
            const auto hi = static_cast<unsigned char>(bytes[hourStart + 2 * m]);
            const auto lo = static_cast<unsigned char>(bytes[hourStart + 2 * m + 1]);
            // The first byte of each pair is the high byte.
            counts[h * 60 + m] = static_cast<uint16_t>((hi << 8) | lo);
        }
    }
    return counts;
}
