/*
 * Checks the message catalogue lookup. A parameterized suite compares GetMessageText(language,
 * index) with expected texts, including the English fallback for unknown languages and the empty
 * text for indices outside the catalogue. Further tests confirm that every English entry is
 * non-empty and that the named Msg constants give their texts, with SmartDisplay as the last
 * entry. A last test checks that the one-argument form follows the program-wide Settings.Language,
 * which it saves and restores around the check.
 */
#include "app/MessageCatalogue.h"

#include "app/Msg.h"
#include "app/SettingsValues.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>

namespace
{

struct TextCase {
    int language;
    int index;
    std::u16string expected;
};

// gtest finds this overload by argument-dependent lookup, so a failing parameter is reported by
// its language and entry instead of as raw bytes.
void PrintTo(const TextCase &c, std::ostream *out)
{
    *out << "language " << c.language << ", entry " << c.index;
}

class MessageTextCase : public testing::TestWithParam<TextCase>
{
};

TEST_P(MessageTextCase, GivesTheCatalogueText)
{
    const TextCase &c = GetParam();
    EXPECT_EQ(GetMessageText(c.language, c.index), c.expected)
        << "language " << c.language << ", entry " << c.index;
}

INSTANTIATE_TEST_SUITE_P(
    English, MessageTextCase,
    testing::Values(TextCase{0, 0, u" Stridon_2 "}, TextCase{0, 1, u"Height"},
                    TextCase{0, 40, u"Mintues"}, TextCase{0, 55, u"%d %% Compeleted"},
                    TextCase{0, 77, u"Not found Pasu-Deviice"},
                    TextCase{0, 88,
                             u"Driver %c:\nModel:\t%S%c\n\nLast Update:\t%S\t\n\n"
                             u"Current Time:\t%S\nWatch Time:\t%S\n\nDifference:\t%S"},
                    TextCase{0, 122, u"Slight Move > "}, TextCase{0, 133, u"Metric  Units"},
                    TextCase{0, 164, u"Smart Display"},
                    // Any language number but 1..5 shows English.
                    TextCase{7, 0, u" Stridon_2 "}, TextCase{6, 6, u"Steps"},
                    TextCase{-1, 41, u"Save"},
                    // Outside the catalogue: an empty text in every language.
                    TextCase{0, -1, u""}, TextCase{0, 165, u""}, TextCase{3, 165, u""},
                    TextCase{4, -1, u""}, TextCase{1, 100000, u""}));

TEST(MessageCatalogue, EveryEnglishEntryIsPresent)
{
    for (int i = 0; i < MessageCount; ++i)
        EXPECT_FALSE(GetMessageText(0, i).empty()) << "entry " << i;
}

TEST(MessageCatalogue, NamedEntriesGiveTheirTexts)
{
    const std::pair<int, std::u16string> cases[] = {
        {Msg::AppName, u" Stridon_2 "},
        {Msg::NoDevice, u"Not found Pasu-Deviice"},
        {Msg::CollectionError, u"### Data Collection Error ###"},
        {Msg::Saturday, u"Sat"},
        {Msg::LogKmUnit, u"Km"},
        {Msg::SmartDisplay, u"Smart Display"},
    };
    for (const auto &[entry, text] : cases)
        EXPECT_EQ(GetMessageText(0, entry), text) << entry;
    // Requiring SmartDisplay + 1 to equal MessageCount ties the last named entry to the catalogue
    // size, so a text added without a Msg name fails here.
    EXPECT_EQ(Msg::SmartDisplay + 1, MessageCount);
}

TEST(MessageCatalogue, SingleArgumentFormFollowsTheProgramWideLanguage)
{
    const int saved = Settings.Language;
    // The loop runs two past LanguageCount so that fallback languages are compared too.
    for (int language = 0; language < LanguageCount + 2; ++language) {
        Settings.Language = language;
        for (int index : {0, 6, 88, 164})
            EXPECT_EQ(GetMessageText(index), GetMessageText(language, index))
                << "language " << language << ", entry " << index;
    }
    // The global language is restored so later tests start from their own value; the checks above
    // are non-fatal EXPECTs, so this line is reached even when one of them fails.
    Settings.Language = saved;
}

} // namespace
