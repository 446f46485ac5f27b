/*
 * Tests the day-file rules: which names give a date to the text reader and to the binary reader,
 * and extension matching. They also cover parsing "h:m~h:m count" lines with their range checks,
 * cutting text into pieces of at most 79 characters, and reading a binary day file of exact size
 * as big-endian counts per minute of the day.
 */
#include "archive/DayFileFormat.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

struct NameCase {
    const char *name;
    bool text;   // taken as a text day file
    bool binary; // merged as a binary day file
};

class DayFileNames : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(DayFileNames, DateChecks)
{
    const NameCase c = GetParam();
    EXPECT_EQ(TextDayFileDate(c.name).has_value(), c.text) << c.name;
    EXPECT_EQ(BinaryDayFileDate(c.name).has_value(), c.binary) << c.name;
}

// Names need eight digits before the extension. Text dates must lie from 2012 to 2099 while binary
// ones take any year, and the day is checked against 1 to 31 only, so 20150431 passes both.
INSTANTIATE_TEST_SUITE_P(
    Table, DayFileNames,
    ::testing::Values(
        NameCase{"20150527.txt", true, true}, NameCase{"20110527.txt", false, true}, // before 2012
        NameCase{"21000101.txt", false, true},                                       // after 2099
        NameCase{"20120101.txt", true, true}, NameCase{"20991231.txt", true, true},
        NameCase{"2015057.txt", false, false},                                           // 11 chars
        NameCase{"201505270.txt", false, false}, NameCase{"20151327.PSO", false, false}, // month 13
        NameCase{"20150027.PSO", false, false}, NameCase{"20150500.PSO", false, false},  // day 0
        NameCase{"20150532.PSO", false, false}, NameCase{"20150431.txt", true, true},
        NameCase{"2015O527.PSO", false, false}, NameCase{"abcdefgh.PSO", false, false},
        NameCase{"-0150527.PSO", false, false}));

TEST(DayFileNames, DateAndExtension)
{
    EXPECT_EQ(*TextDayFileDate("20150527.txt"), (DayFileDate{2015, 5, 27}));
    // Case is ignored and only the very end counts, so ".txt.bak" and a name shorter than the
    // extension both fail.
    EXPECT_TRUE(HasExtension("20150527.TXT", ".txt"));
    EXPECT_TRUE(HasExtension("20150527.pso", ".PSO"));
    EXPECT_FALSE(HasExtension("20150527.txt.bak", ".txt"));
    EXPECT_FALSE(HasExtension("xt", ".txt"));
}

struct LineCase {
    const char *line;
    bool valid;
    TextPeriod period;
};

class TextDayLines : public ::testing::TestWithParam<LineCase>
{
};

TEST_P(TextDayLines, ParsesAndChecksRanges)
{
    const LineCase c = GetParam();
    const auto period = ParseTextDayLine(c.line);
    ASSERT_EQ(period.has_value(), c.valid) << c.line;
    if (c.valid) {
        EXPECT_EQ(*period, c.period) << c.line;
    }
}

// Spaces, a leading plus and trailing text are allowed, and an end past midnight is kept as
// written. Hour 24, minute 60 and counts below 1 are refused, and an overlong count is clamped to
// 2147483647 while an overlong hour is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, TextDayLines,
    ::testing::Values(LineCase{"10:00~10:02 10\n", true, {10, 0, 10, 2, 10}},
                      LineCase{"10:00~10:02 10\r\n", true, {10, 0, 10, 2, 10}},
                      LineCase{" 9:5~ 9:7   3 trailing", true, {9, 5, 9, 7, 3}},
                      LineCase{"10:00~10:0210", false, {}}, // end minute 210
                      LineCase{"23:50~00:10 30", true, {23, 50, 0, 10, 30}},
                      LineCase{"+1:00~1:00 5", true, {1, 0, 1, 0, 5}},
                      LineCase{"24:00~24:10 5", false, {}}, LineCase{"10:00~10:05 0", false, {}},
                      LineCase{"10:00~10:05 -4", false, {}}, LineCase{"10:60~10:05 4", false, {}},
                      LineCase{"10:00~10:05", false, {}},
                      LineCase{"10:00 ~10:05 4", false, {}}, // literal after a number
                      LineCase{"10:00-10:05 4", false, {}}, LineCase{"", false, {}},
                      LineCase{"99999999999999999999:00~10:05 4", false, {}},
                      LineCase{"10:00~10:05 99999999999999", true, {10, 0, 10, 5, 2147483647}}));

// The view is 15 bytes with the zero at index 9, so reading stops after "10:00~10:" with no end
// minute.
TEST(TextDayLines, StopsAtAZeroByte)
{
    EXPECT_FALSE(ParseTextDayLine(std::string_view("10:00~10:\0"
                                                   "02 10",
                                                   15)));
}

// 100 x's and a newline make 101 characters, cut into 79 and the remaining 22, before the next
// line starts its own piece.
TEST(TextDayLines, LongLinesAreReadIn79CharacterPieces)
{
    const std::string longLine = std::string(100, 'x') + "\n";
    const std::string content = "1:00~1:00 1\n" + longLine + "2:00~2:00 2";
    const auto pieces = TextDayFilePieces(content);
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(pieces[0], "1:00~1:00 1\n");
    EXPECT_EQ(pieces[1].size(), 79u);
    EXPECT_EQ(pieces[2].size(), 22u); // the rest of the long line with its line end
    EXPECT_EQ(pieces[3], "2:00~2:00 2");
}

TEST(TextDayLines, TheSecondPieceOfALongLineCanHoldAPeriod)
{
    const std::string content = std::string(79, ' ') + "3:00~3:01 8\n";
    const auto pieces = TextDayFilePieces(content);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_FALSE(ParseTextDayLine(pieces[0]));
    EXPECT_EQ(*ParseTextDayLine(pieces[1]), (TextPeriod{3, 0, 3, 1, 8}));
}

// Each 512-byte block holds four hours of 60 two-byte counts, 480 bytes, so hour h sits in block h
// / 4 at (h % 4) x 120. A file one byte off BinaryDayFileSize is refused.
TEST(BinaryDayFile, BigEndianCountsAtTheirBlockOffsets)
{
    std::string bytes(BinaryDayFileSize, '\0');
    // Hour 5 lies in block 1 at 120 bytes in; minute 7 of it is two bytes each on.
    bytes[512 + 120 + 14] = '\x01';
    bytes[512 + 120 + 15] = '\x02';
    // Hour 23, minute 59: block 5, 3 x 120, last pair.
    bytes[5 * 512 + 360 + 118] = '\xFF';
    bytes[5 * 512 + 360 + 119] = '\xFF';
    // The unused tail of a block is ignored.
    bytes[480] = '\x7F';
    const auto counts = ParseBinaryDayFile(bytes);
    ASSERT_TRUE(counts);
    // Counts are indexed hour x 60 + minute, and 0x01 then 0x02 read high byte first as 0x0102.
    EXPECT_EQ((*counts)[5 * 60 + 7], 0x0102);
    EXPECT_EQ((*counts)[1439], 0xFFFF);
    int nonZero = 0;
    for (const uint16_t c : *counts)
        nonZero += c != 0;
    EXPECT_EQ(nonZero, 2);
    EXPECT_FALSE(ParseBinaryDayFile(bytes.substr(1)));
    EXPECT_FALSE(ParseBinaryDayFile(bytes + "x"));
}

} // namespace
