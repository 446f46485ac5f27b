/*
 * Checks that a Qt locale maps to a three-letter language name and that LanguageFromLocaleName
 * reads that name back as the expected number. Taiwan, Hong Kong, Macau and the Traditional script
 * give CHT and 1. Other Chinese locales, including bare zh, give CHS and 2, and every other listed
 * language gives 0. A last test ties the system's name to the system locale.
 */
#include "platform/linux/SystemLanguageName.h"

#include "app/LanguageFromLocaleName.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{

struct LocaleCase {
    const char *locale;
    const char *name;
    int language;
};

// Lets gtest label each parameter by its locale string in test names and failure output, instead
// of printing raw bytes.
void PrintTo(const LocaleCase &c, std::ostream *out)
{
    *out << c.locale;
}

class LocaleLanguageNameCase : public testing::TestWithParam<LocaleCase>
{
};

TEST_P(LocaleLanguageNameCase, NamesTheLanguageAsTheChoiceReadsIt)
{
    const LocaleCase &c = GetParam();
    const std::string name = LocaleLanguageName(QLocale(QString::fromLatin1(c.locale)));
    EXPECT_EQ(name, c.name) << c.locale;
    EXPECT_EQ(LanguageFromLocaleName(name), c.language) << c.locale;
}

INSTANTIATE_TEST_SUITE_P(
    Table, LocaleLanguageNameCase,
    testing::Values(LocaleCase{"zh_TW", "CHT", 1}, LocaleCase{"zh_HK", "CHT", 1},
                    LocaleCase{"zh_MO", "CHT", 1}, LocaleCase{"zh_Hant_US", "CHT", 1},
                    LocaleCase{"zh_CN", "CHS", 2}, LocaleCase{"zh_SG", "CHS", 2},
                    LocaleCase{"zh", "CHS", 2}, LocaleCase{"en_US", "ENG", 0},
                    LocaleCase{"de_DE", "DEU", 0}, LocaleCase{"fr_CA", "FRA", 0},
                    LocaleCase{"es_MX", "SPA", 0}, LocaleCase{"ja_JP", "JPN", 0}));

TEST(SystemLanguageName, FollowsTheSystemLocale)
{
    EXPECT_EQ(SystemLanguageName(), LocaleLanguageName(QLocale::system()));
    EXPECT_FALSE(SystemLanguageName().empty());
}

} // namespace
