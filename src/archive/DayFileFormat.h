#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// The two kinds of day file the device keeps in its root folder, named
// "YYYYMMDD.txt" (one line per period of activity) and "YYYYMMDD.PSO" (3072 bytes of
// big-endian minute counts).

struct DayFileDate {
    int Year = 0;
    int Month = 0;
    int Day = 0;
    bool operator==(const DayFileDate &) const = default;
};

// A text day file is taken only when its name has exactly 12 characters and the first
// eight are digits giving a year 2012..2099, a month 1..12 and a day 1..31.
std::optional<DayFileDate> TextDayFileDate(std::string_view name);
// A binary day file is merged only when its name has 12 characters whose first eight
// are digits giving a month 1..12 and a day 1..31.
std::optional<DayFileDate> BinaryDayFileDate(std::string_view name);

// True when the name ends in the extension, without regard to case (".txt", ".PSO").
bool HasExtension(std::string_view name, std::string_view extension);

// One period of a text day file: "H:M~H:M N", the end minute belonging to the period.
struct TextPeriod {
    int StartHour = 0;
    int StartMinute = 0;
    int EndHour = 0;
    int EndMinute = 0;
    int Steps = 0;
    bool operator==(const TextPeriod &) const = default;
};

// The pieces the file is read in: lines of at most 79 characters, a longer line
// continuing as the next piece. A piece keeps its line end.
std::vector<std::string_view> TextDayFilePieces(std::string_view content);

// Parses one piece as "%d:%d~%d:%d %d" (blanks before each number and at the blank of
// the pattern are skipped, text after the last number is ignored, the piece ends at a
// zero byte). Empty when a field is missing or out of range: hours 0..23, minutes
// 0..59, steps at least 1.
std::optional<TextPeriod> ParseTextDayLine(std::string_view piece);

inline constexpr std::size_t BinaryDayFileSize = 3072;
using DayCounts = std::array<uint16_t, 1440>;

// The 1440 minute counts of a binary day file: hour h at byte (h div 4) x 512 +
// (h mod 4) x 120, two bytes per minute, most significant first. Empty unless the
// file is exactly 3072 bytes.
std::optional<DayCounts> ParseBinaryDayFile(std::string_view bytes);
