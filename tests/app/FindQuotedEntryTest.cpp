/*
 * Checks FindQuotedEntry, which takes the raw bytes of a UTF-16LE translation text and returns the
 * entry at an index. An entry lies between any two of six quote characters, with its "\n" and "\t"
 * escapes expanded and its length cut at MaxEntryUnits. A missing entry gives an empty optional.
 * Texts are built by Utf16Le with a byte-order mark, then run through a table of cases and a few
 * separate edge cases.
 */
#include "app/FindQuotedEntry.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace
{

// A translation text as the program stores it: byte-order mark, then UTF-16LE units.
std::vector<unsigned char> Utf16Le(std::u16string_view text, bool bom = true)
{
    // Each unit is written low byte first; for example, U+201E becomes 0x1E, 0x20.
    std::vector<unsigned char> bytes;
    auto put = [&bytes](char16_t unit) {
        bytes.push_back(static_cast<unsigned char>(unit & 0xFF));
        bytes.push_back(static_cast<unsigned char>(unit >> 8));
    };
    if (bom)
        put(u'\uFEFF');
    for (char16_t unit : text)
        put(unit);
    return bytes;
}

std::optional<std::u16string> Find(std::u16string_view text, int index)
{
    const std::vector<unsigned char> bytes = Utf16Le(text);
    // bytes outlives the call, and the entry comes back as its own string.
    return FindQuotedEntry(bytes.data(), bytes.size(), index);
}

struct EntryCase {
    const char *name;
    std::u16string text;
    int index;
    std::optional<std::u16string> expected;
};

const std::u16string Sample = u"TCHAR * xMsg [] = {\r\n"
                              u"_T(\"eins\"),\t// 0\r\n"
                              u"_T(\u201Ezwei\u201C),\t// 1\r\n"
                              u"_T(\u00ABtrois\u00BB), // 2\r\n"
                              u"_T(\"cuatro\u00BB), // 3\r\n"
                              u"_T(\u201Cf\u00FCnf\u201D) // 4\r\n"
                              u"};\r\n";

// Lets gtest show a case by its name in failure messages instead of as raw bytes.
void PrintTo(const EntryCase &c, std::ostream *out)
{
    *out << c.name;
}

class FindQuotedEntryCase : public testing::TestWithParam<EntryCase>
{
};

TEST_P(FindQuotedEntryCase, ReturnsTheEntryBetweenItsQuotes)
{
    const EntryCase &c = GetParam();
    EXPECT_EQ(Find(c.text, c.index), c.expected) << c.name;
}

// The expected values show the escape rules: "\n" becomes CR LF and "\t" becomes a space and a
// tab. In "\\n" the backslash pair stays and only the following "\n" expands. Any other escape
// stays as written. An unclosed entry runs to the end of the text, and a zero unit ends the entry.
INSTANTIATE_TEST_SUITE_P(
    Table, FindQuotedEntryCase,
    testing::Values(EntryCase{"first", Sample, 0, u"eins"},
                    EntryCase{"German quotes", Sample, 1, u"zwei"},
                    EntryCase{"guillemets", Sample, 2, u"trois"},
                    EntryCase{"straight opened, guillemet closed", Sample, 3, u"cuatro"},
                    EntryCase{"English typographic quotes", Sample, 4, u"f\u00FCnf"},
                    EntryCase{"past the last entry", Sample, 5, std::nullopt},
                    EntryCase{"negative index", Sample, -1, std::nullopt},
                    EntryCase{"huge index", Sample, 0x7FFFFFFF, std::nullopt},
                    EntryCase{"empty text", u"", 0, std::nullopt},
                    EntryCase{"empty entry", u"_T(\"\") _T(\"b\")", 0, u""},
                    EntryCase{"entry after an empty one", u"_T(\"\") _T(\"b\")", 1, u"b"},
                    EntryCase{"unclosed last entry runs to the end", u"\"a\" \"open", 1, u"open"},
                    EntryCase{"opening quote is the last unit", u"\"a\" \"", 1, u""},
                    EntryCase{"line feed escape", u"\"A\\nB\"", 0, u"A\r\nB"},
                    EntryCase{"tab escape", u"\"A:\\tB\"", 0, u"A: \tB"},
                    EntryCase{"other escapes stay", u"\"C:\\x\\\\ \\\"", 0, u"C:\\x\\\\ \\"},
                    EntryCase{"double backslash before n", u"\"\\\\n\"", 0, u"\\\r\n"},
                    EntryCase{"zero unit ends the entry", std::u16string(u"\"ab\0cd\"", 7), 0,
                              u"ab"}));

TEST(FindQuotedEntry, CutsAnEntryAt255Units)
{
    // 300 units are cut to MaxEntryUnits. The rest, up to the closing quote, is skipped, so entry
    // 1 is still "next".
    const std::u16string text = u"\"" + std::u16string(300, u'x') + u"\" \"next\"";
    EXPECT_EQ(Find(text, 0), std::u16string(MaxEntryUnits, u'x'));
    EXPECT_EQ(Find(text, 1), u"next");
}

TEST(FindQuotedEntry, EscapeSplitByTheCutStaysAsItIs)
{
    // With 254 units before it, the escape's backslash is unit 255 and its letter falls past the
    // cut, so the escape is not expanded and the entry ends in a backslash.
    const std::u16string text = u"\"" + std::u16string(254, u'x') + u"\\n\"";
    const std::optional<std::u16string> entry = Find(text, 0);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->size(), MaxEntryUnits);
    EXPECT_EQ(entry->back(), u'\\');
}

TEST(FindQuotedEntry, IgnoresAnOddLastByteAndReadsNoFurther)
{
    std::vector<unsigned char> bytes = Utf16Le(u"\"ab\" \"c");
    bytes.push_back('"'); // half a unit: not part of the text
    EXPECT_EQ(FindQuotedEntry(bytes.data(), bytes.size(), 1), u"c");
    // 14 bytes hold the mark and the first six text units (through the second quote, before the
    // c), so entry 0 is still found within the shorter length.
    EXPECT_EQ(FindQuotedEntry(bytes.data(), bytes.size() - 3, 0), u"ab");
    // Null data with a non-zero length gives no entry.
    EXPECT_EQ(FindQuotedEntry(nullptr, 10, 0), std::nullopt);
}

TEST(FindQuotedEntry, CountsExactlyTheSixQuoteCodePoints)
{
    // The straight double quote, both double guillemets, both English double quotes and the German
    // low double quote.
    const char16_t quotes[] = {u'\u0022', u'\u00AB', u'\u00BB', u'\u201C', u'\u201D', u'\u201E'};
    for (char16_t quote : quotes)
        EXPECT_TRUE(IsCatalogueQuote(quote)) << int(quote);
    // Apostrophes, single guillemets and low single quotes are ordinary characters.
    const char16_t others[] = {u'\'',     u'\u2018', u'\u2019', u'\u201A', u'\u2039',
                               u'\u203A', u'\uFF02', u'\u300C', 0};
    for (char16_t other : others)
        EXPECT_FALSE(IsCatalogueQuote(other)) << int(other);
    // An entry holding a right single quote and single guillemets is read whole.
    EXPECT_EQ(Find(u"\"l\u2019\u00E9t\u00E9 \u2039x\u203A\"", 0),
              u"l\u2019\u00E9t\u00E9 \u2039x\u203A");
}

TEST(ExpandLineEscapes, WorksOnlyWithinTheLimit)
{
    std::u16string text = u"a\\nb\\tc\\n";
    // Only escapes that lie wholly within the first five units expand. The tab escape's letter is
    // the sixth unit, so it stays until the call below, which has no limit.
    ExpandLineEscapes(text, 5);
    EXPECT_EQ(text, u"a\r\nb\\tc\\n");
    ExpandLineEscapes(text);
    EXPECT_EQ(text, u"a\r\nb \tc\r\n");
}

} // namespace
