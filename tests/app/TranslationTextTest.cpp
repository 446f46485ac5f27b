// Guards the five embedded translation texts: a broken entry fails here with its
// language and number, long before anyone sees a garbled dialog.
#include "app/FindQuotedEntry.h"
#include "app/MessageCatalogue.h"
#include "app/Utf8Text.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace
{

// Each entry has one opening and one closing quote, so a whole text holds exactly twice
// MessageCount quotes. Counting across the text catches a lost or doubled quote even where the
// lines still parse.
constexpr std::size_t QuotesPerText = 2 * MessageCount;
// Counted in UTF-16 units of the raw entry, before escapes are expanded. The "too long" case below
// uses 118 units, one over.
constexpr std::size_t MaxTranslatedUnits = 117;

std::u16string Decode(std::span<const unsigned char> bytes)
{
    std::u16string text;
    // Pairs of bytes are read low byte first, so 0x41 0x00 gives u'A'. A last unpaired byte is
    // dropped here and reported separately as an odd byte count.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        text.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
    return text;
}

std::vector<unsigned char> Encode(std::u16string_view text)
{
    std::vector<unsigned char> bytes;
    for (char16_t unit : text) {
        // Low byte first, the reverse of Decode, so WithLine can rebuild a text after putting the
        // byte-order mark back.
        bytes.push_back(static_cast<unsigned char>(unit & 0xFF));
        bytes.push_back(static_cast<unsigned char>(unit >> 8));
    }
    return bytes;
}

// The format characters of a text in order: "%d", "%s", "%c", "%S", "%%", or whatever
// else follows a per cent sign.
std::vector<std::u16string> FormatCharacters(std::u16string_view text)
{
    std::vector<std::u16string> found;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'%')
            continue;
        // Takes the per cent sign and the unit after it, then skips that unit, so "%%" gives one
        // item. A per cent sign at the very end gives "%" alone, so "%d", no-break space, "%"
        // gives "%d" and "%".
        found.emplace_back(text.substr(i, 2));
        ++i;
    }
    return found;
}

std::string Join(const std::vector<std::u16string> &parts)
{
    std::string out;
    // Each part is followed by a blank, for example "%d %s ", for the failure message.
    for (const auto &part : parts)
        out += ToUtf8(part) + " ";
    return out;
}

const char16_t *OpeningLine(int language)
{
    // Each language spells its array's first line with its own name and spacing, so the exact line
    // is given per language. Language 5 and any other number share the last line.
    switch (language) {
    case 1:
        return u"TCHAR\t*cMsg[] = \r\n{\r\n";
    case 2:
        return u"TCHAR\t*gbMsg[] = \r\n{\r\n";
    case 3:
        return u"TCHAR\t*deMsg[] = {\r\n";
    case 4:
        return u"TCHAR * FrMsg [] = {\r\n";
    default:
        return u"TCHAR * spMsg [] = {\r\n";
    }
}

std::u16string Widen(std::string_view ascii)
{
    // Widens byte by byte. This is only right for ASCII, which is all std::to_string produces.
    return std::u16string(ascii.begin(), ascii.end());
}

// One line of an entry: blanks, _T(, quote, text, quote, ), an optional comma, then
// optional blanks or tabs and an optional "// n" comment naming the entry.
bool ParseEntryLine(std::u16string_view line, int index, std::u16string &entry)
{
    std::size_t pos = line.find_first_not_of(u" \t");
    if (pos == std::u16string_view::npos || line.substr(pos, 3) != u"_T(")
        return false;
    pos += 3;
    // The same test is used for the opening and closing quote, so the two need not match, as in
    // the German „…“ and French «…» lines.
    if (pos >= line.size() || !IsCatalogueQuote(line[pos]))
        return false;
    const std::size_t begin = ++pos;
    // No escape is recognised: a backslash before a quote does not protect it, which is why the
    // "escaped quote" case fails to parse.
    while (pos < line.size() && !IsCatalogueQuote(line[pos]))
        ++pos;
    if (pos >= line.size())
        return false;
    entry = line.substr(begin, pos - begin);
    ++pos;
    if (pos >= line.size() || line[pos] != u')')
        return false;
    ++pos;
    if (pos < line.size() && line[pos] == u',')
        ++pos;
    // A line may end after the parenthesis or comma, with or without blanks, and no comment.
    pos = line.find_first_not_of(u" \t", pos);
    if (pos == std::u16string_view::npos)
        return true;
    const std::u16string comment = u"// " + Widen(std::to_string(index));
    return line.substr(pos) == comment;
}

// Every rule a translation text must keep; each problem names the entry it is in.
std::vector<std::string> CheckTranslationText(std::span<const unsigned char> bytes, int language)
{
    std::vector<std::string> problems;
    if (bytes.size() < 2 || bytes[0] != 0xFF || bytes[1] != 0xFE)
        return {"no UTF-16LE byte-order mark"};
    if (bytes.size() % 2 != 0)
        problems.push_back("odd number of bytes");
    // The mark is skipped. With an odd length the last byte is lost in Decode.
    const std::u16string text = Decode(bytes.subspan(2));

    std::size_t quotes = 0;
    for (char16_t unit : text)
        quotes += IsCatalogueQuote(unit) ? 1 : 0;
    if (quotes != QuotesPerText)
        problems.push_back(std::to_string(quotes) + " quote characters instead of " +
                           std::to_string(QuotesPerText));

    const std::u16string opening = OpeningLine(language);
    if (text.substr(0, opening.size()) != opening) {
        problems.push_back("the opening line differs");
        // If the opening differs, every later line position would be off, so checking stops here.
        return problems;
    }
    std::vector<std::u16string_view> lines;
    std::u16string_view rest = std::u16string_view(text).substr(opening.size());
    // Lines are split on CR LF only. A bare LF stays inside its line and then fails the entry
    // parse.
    for (std::size_t end; (end = rest.find(u"\r\n")) != std::u16string_view::npos;) {
        lines.push_back(rest.substr(0, end));
        rest.remove_prefix(end + 2);
    }
    // A last piece without CR LF still counts, so "};" is accepted with or without a line break
    // after it.
    if (!rest.empty())
        lines.push_back(rest);
    if (lines.size() != MessageCount + 1 || lines.back() != u"};")
        problems.push_back(std::to_string(lines.size()) + " lines after the opening instead of " +
                           std::to_string(MessageCount) + " entries and \"};\"");

    // The loop is bounded by both counts, so a text with too few lines still has each line it does
    // have checked.
    for (int i = 0; i < MessageCount && i < static_cast<int>(lines.size()); ++i) {
        const std::string where = "entry " + std::to_string(i) + ": ";
        std::u16string entry;
        if (!ParseEntryLine(lines[static_cast<std::size_t>(i)], i, entry)) {
            problems.push_back(where + "not of the form _T(\"text\") // " + std::to_string(i) +
                               ": " + ToUtf8(lines[static_cast<std::size_t>(i)]));
            // A line that does not parse is reported with its raw text, and its other checks are
            // skipped.
            continue;
        }
        if (entry.empty())
            problems.push_back(where + "empty");
        if (entry.size() > MaxTranslatedUnits)
            problems.push_back(where + std::to_string(entry.size()) + " characters, more than " +
                               std::to_string(MaxTranslatedUnits));
        for (std::size_t k = 0; k < entry.size(); ++k) {
            // Only \n and \t are allowed. A backslash at the end, or before any other unit, is
            // reported each time it occurs.
            if (entry[k] == u'\\' &&
                (k + 1 == entry.size() || (entry[k + 1] != u'n' && entry[k + 1] != u't')))
                problems.push_back(where + "a backslash that is not \\n or \\t");
        }
        // English, language 0, is the reference. The same sequence is required in the same order,
        // so swapping %S and %c is reported even though the counts agree.
        const auto expected = FormatCharacters(GetMessageText(0, i));
        const auto found = FormatCharacters(entry);
        if (found != expected)
            problems.push_back(where + "format characters [" + Join(found) + "] instead of [" +
                               Join(expected) + "]");
        std::u16string expanded = entry;
        // The lookup's result is compared with the escape-expanded text, so the parsed entry is
        // expanded first.
        ExpandLineEscapes(expanded, expanded.size());
        // After a lost or extra quote every later lookup is off; that one is reported.
        if (quotes == QuotesPerText && FindQuotedEntry(bytes.data(), bytes.size(), i) != expanded)
            problems.push_back(where + "the lookup does not find this line's text");
    }
    return problems;
}

std::vector<unsigned char> Stored(int language)
{
    const std::span<const unsigned char> text = TranslationText(language);
    // The embedded text is copied so tests can trim it or replace lines. A language that is not
    // embedded gives an empty vector, which the first test below rejects.
    return {text.begin(), text.end()};
}

// Replaces entry `index` of a stored translation by `line` (a whole line).
std::vector<unsigned char> WithLine(int language, int index, std::u16string_view line)
{
    std::u16string text = Decode(TranslationText(language).subspan(2));
    std::size_t pos = std::u16string(OpeningLine(language)).size();
    // Each pass moves past one CR LF, so pos ends at the start of line `index`, where 0 is the
    // line right after the opening.
    for (int i = 0; i < index; ++i)
        pos = text.find(u"\r\n", pos) + 2;
    // Replaces the text up to, but not including, the next CR LF, so the line break stays.
    text.replace(pos, text.find(u"\r\n", pos) - pos, line);
    // The mark is put back so the check gets past its first rule and reaches the changed line.
    std::vector<unsigned char> bytes = {0xFF, 0xFE};
    const std::vector<unsigned char> body = Encode(text);
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

class EmbeddedTranslation : public testing::TestWithParam<int>
{
};

TEST_P(EmbeddedTranslation, KeepsEveryRuleOfTheCatalogue)
{
    const int language = GetParam();
    const std::vector<unsigned char> bytes = Stored(language);
    // ASSERT ends the test here, so the checker never runs on an empty text.
    ASSERT_FALSE(bytes.empty()) << "language " << language << " is not embedded";
    // Each problem is a separate failure, so a broken text reports all of them in one run.
    for (const std::string &problem : CheckTranslationText(bytes, language))
        ADD_FAILURE() << "language " << language << ", " << problem;
}

TEST_P(EmbeddedTranslation, EveryEntryIsTranslatedOrKeptOnPurpose)
{
    // The catalogue shows the same text for most entries in every language only where
    // the word is international; a text that came out identical to English all over
    // would mean a file was copied instead of translated.
    const int language = GetParam();
    int sameAsEnglish = 0;
    for (int i = 0; i < MessageCount; ++i)
        sameAsEnglish += GetMessageText(language, i) == GetMessageText(0, i) ? 1 : 0;
    // Fewer than 20 entries may equal English. In a copied file almost all of them would.
    EXPECT_LT(sameAsEnglish, 20) << "language " << language;
}

TEST_P(EmbeddedTranslation, KeepsOnlyInternationalWordsInEnglish)
{
    // Words a reader of the language writes the same way; anything else identical to
    // English is a text nobody translated.
    const std::map<int, std::set<int>> sameWord = {
        {1, {}},
        {2, {}},
        {3, {52, 140, 144, 148, 149}},  // Start, cm, Celsius, Fahrenheit
        {4, {87, 140, 144, 148, 149}},  // Message, cm, Celsius, Fahrenheit
        {5, {111, 140, 144, 148, 149}}, // Manual, cm, Celsius, Fahrenheit
    };
    const int language = GetParam();
    for (int i = 0; i < MessageCount; ++i) {
        if (GetMessageText(language, i) == GetMessageText(0, i)) {
            // at() throws for a language without a row, so the map needs a row for each
            // instantiated language.
            EXPECT_TRUE(sameWord.at(language).count(i))
                << "language " << language << ", entry " << i
                << " is English: " << ToUtf8(GetMessageText(0, i));
        }
    }
}

// The range is half-open, 1 to LanguageCount − 1. Language 0 is the English reference and is not
// checked against itself.
INSTANTIATE_TEST_SUITE_P(AllLanguages, EmbeddedTranslation, testing::Range(1, LanguageCount));

struct Sample {
    int language;
    int index;
    std::u16string text;
};

// googletest prints this instead of the raw bytes of the struct, so a failing case is named by its
// language and entry.
void PrintTo(const Sample &s, std::ostream *out)
{
    *out << "language " << s.language << ", entry " << s.index;
}

class TranslationSample : public testing::TestWithParam<Sample>
{
};

TEST_P(TranslationSample, ComesBackAsGiven)
{
    const Sample &s = GetParam();
    // Both sides are compared as UTF-8, so a failure prints readable text rather than numbers for
    // each unit.
    EXPECT_EQ(ToUtf8(GetMessageText(s.language, s.index)), ToUtf8(s.text));
}

INSTANTIATE_TEST_SUITE_P(
    Table, TranslationSample,
    // French and Spanish say "Steps", "Save" and "Stop" in their own words, and a
    // person's height in French is "Taille" ("Hauteur" is the height of a thing).
    testing::Values(Sample{4, 0, u"Stridon_2"}, Sample{3, 1, u"K\u00F6rpergr\u00F6\u00DFe"},
                    Sample{4, 1, u"Taille"}, Sample{5, 1, u"Altura"}, Sample{3, 2, u"Gewicht"},
                    Sample{4, 2, u"Poids"}, Sample{5, 2, u"Peso"}, Sample{3, 6, u"Schritte"},
                    Sample{4, 6, u"Pas"}, Sample{5, 6, u"Pasos"}, Sample{3, 41, u"Speichern"},
                    Sample{4, 41, u"Enregistrer"}, Sample{5, 41, u"Guardar"},
                    Sample{3, 53, u"Stopp"}, Sample{4, 53, u"Arr\u00EAter"},
                    Sample{5, 53, u"Detener"},
                    // Entry 88 of German: backslash-n became CR LF, backslash-t a blank
                    // and a tab.
                    Sample{3, 88,
                           u"Laufwerk %c:\r\nModell: \t%S%c\r\n\r\nZuletzt gestellt: \t%S "
                           u"\t\r\n\r\nAktuelle Zeit: \t%S\r\nGer\u00E4tezeit: \t%S"
                           u"\r\n\r\nAbweichung: \t%S"},
                    Sample{1, 6, u"\u6B65\u6578"}, Sample{2, 6, u"\u6B65\u6570"},
                    Sample{7, 0, u" Stridon_2 "}));

struct Breakage {
    const char *name;
    int language;
    int index;
    std::u16string line;
    const char *expected; // a part of one reported problem
};

void PrintTo(const Breakage &b, std::ostream *out)
{
    *out << b.name;
}

class BrokenTranslation : public testing::TestWithParam<Breakage>
{
};

TEST_P(BrokenTranslation, IsReportedWithItsEntryNumber)
{
    const Breakage &b = GetParam();
    // The changed line is put into the stored text of that language, and the whole text is
    // checked.
    const auto problems = CheckTranslationText(WithLine(b.language, b.index, b.line), b.language);
    bool named = false;
    for (const std::string &problem : problems)
        named = named || problem.find(b.expected) != std::string::npos;
    EXPECT_TRUE(named) << b.name << ": no problem mentions \"" << b.expected << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenTranslation,
    testing::Values(
        Breakage{"closing quote lost", 3, 40, u"_T(\u201EMinuten),\t// 40", "entry 40: not of"},
        Breakage{"closing quote lost counts", 3, 40, u"_T(\u201EMinuten),\t// 40",
                 "329 quote characters"},
        Breakage{"quote in a comment", 4, 100, u"_T(\u00ABOptions\u00BB), // 100 \"",
                 "entry 100: not of"},
        Breakage{"format character changed", 5, 58, u"_T(\"En curso %s d %d h %d min\"), // 58",
                 "entry 58: format characters"},
        Breakage{"format characters swapped", 3, 88,
                 u"_T(\u201EModell:\\t%S%c\\nLaufwerk %c:\\t%S%S%S%S\u201C),\t// 88",
                 "entry 88: format characters"},
        Breakage{"stray per cent", 4, 55, u"_T(\u00AB%d\u00A0%\u00BB), // 55",
                 "entry 55: format characters"},
        Breakage{"too long", 1, 7, u"_T(\"" + std::u16string(118, u'\u6642') + u"\"),\t// 7",
                 "entry 7: 118 characters"},
        Breakage{"empty", 2, 9, u"_T(\u201C\u201D),\t// 9", "entry 9: empty"},
        Breakage{"escaped quote", 5, 12, u"_T(\"pul\\\"g\"), // 12", "entry 12: not of"},
        Breakage{"unknown escape", 5, 12, u"_T(\"pul\\g\"), // 12", "entry 12: a backslash"},
        Breakage{"entries out of order", 3, 20, u"_T(\u201ETagesbericht\u201C),\t// 21",
                 "entry 20: not of"}));

TEST(BrokenTranslation, WithoutByteOrderMarkIsRefused)
{
    std::vector<unsigned char> bytes = Stored(3);
    // The two mark bytes are removed, leaving the rest of a valid text.
    bytes.erase(bytes.begin(), bytes.begin() + 2);
    // Exactly one problem: the check stops before looking at any entry.
    EXPECT_EQ(CheckTranslationText(bytes, 3),
              std::vector<std::string>{"no UTF-16LE byte-order mark"});
}

} // namespace
