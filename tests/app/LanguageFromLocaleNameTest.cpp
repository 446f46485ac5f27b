/*
 * Checks that only "CHT" and "CHS" map to translations 1 and 2, matching exactly and
 * case-sensitively. It then checks that ReadLanguageSetting keeps a Language value stored in the
 * settings file's [Advance] section over the system's suggestion. Each case writes its settings
 * file into a temporary folder.
 */
#include "app/LanguageFromLocaleName.h"

#include "app/ProfileFile.h"
#include "app/ReadStartupSettings.h"
#include "state/SettingsValues.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{

TEST(LanguageFromLocaleName, OnlyTheTwoChineseNamesSelectATranslation)
{
    EXPECT_EQ(LanguageFromLocaleName("CHT"), 1);
    EXPECT_EQ(LanguageFromLocaleName("CHS"), 2);
    // Lower case, shorter and longer names, other Chinese codes and the empty name all give 0.
    for (const char *name : {"ENG", "DEU", "FRA", "SPA", "ZHO", "cht", "CH", "CHSX", ""})
        EXPECT_EQ(LanguageFromLocaleName(name), 0) << name;
}

struct ChoiceCase {
    const char *settings; // contents of the settings file, nullptr for no file
    const char *system;
    int expected;
};

void PrintTo(const ChoiceCase &c, std::ostream *out)
{
    *out << (c.settings ? c.settings : "(no file)") << " on " << c.system;
}

class LanguageAtStartCase : public testing::TestWithParam<ChoiceCase>
{
};

// The language at start: the stored number when present, else the system's suggestion.
TEST_P(LanguageAtStartCase, StoredLanguageWinsOverTheSystem)
{
    const ChoiceCase &c = GetParam();
    TempDir dir;
    // Without contents, the path names a file that is never written, so the profile reads a
    // missing file.
    const auto path = c.settings ? dir.Write("Stridon2.INI", c.settings) : dir / "Stridon2.INI";
    SettingsValues settings;
    // The system name is turned into a language number first, so each case runs both functions
    // together.
    ReadLanguageSetting(ProfileFile(path), settings, LanguageFromLocaleName(c.system));
    EXPECT_EQ(settings.Language, c.expected);
}

// A stored 7 is kept as it is. A file without the key, or with Language only under [Current],
// falls back to the system's suggestion.
INSTANTIATE_TEST_SUITE_P(Table, LanguageAtStartCase,
                         testing::Values(ChoiceCase{nullptr, "CHS", 2},
                                         ChoiceCase{nullptr, "CHT", 1},
                                         ChoiceCase{nullptr, "DEU", 0},
                                         ChoiceCase{"[Advance]\nAutoUpgrade=1\n", "CHS", 2},
                                         ChoiceCase{"[Advance]\nLanguage=0\n", "CHS", 0},
                                         ChoiceCase{"[Advance]\nLanguage=0\n", "CHT", 0},
                                         ChoiceCase{"[Advance]\nLanguage=4\n", "ENG", 4},
                                         ChoiceCase{"[Advance]\nLanguage=7\n", "CHT", 7},
                                         ChoiceCase{"[Current]\nLanguage=3\n", "CHT", 1}));

} // namespace
