#include "app/AddedTexts.h"
#include "state/SettingsValues.h"

#include <gtest/gtest.h>

namespace
{

TEST(AddedTexts, EveryTextExistsInEveryLanguageWithItsPlaceForAValue)
{
    for (AddedText text : {AddedText::ImplausibleProfileValue, AddedText::MonthFilesNotDeleted,
                           AddedText::ArchiveNotWritten}) {
        for (int language = 0; language < 6; ++language) {
            const std::u16string shown = GetAddedText(language, text);
            EXPECT_NE(shown.find(u"%1"), std::u16string::npos) << language;
            if (language > 0) {
                EXPECT_NE(shown, GetAddedText(0, text)) << "untranslated: " << language;
            }
        }
        // Any other language number gives English.
        EXPECT_EQ(GetAddedText(6, text), GetAddedText(0, text));
        EXPECT_EQ(GetAddedText(-1, text), GetAddedText(0, text));
    }
}

TEST(AddedTexts, FollowTheProgramLanguage)
{
    const SettingsValues saved = Settings;
    Settings.Language = 3;
    EXPECT_EQ(GetAddedText(AddedText::MonthFilesNotDeleted),
              GetAddedText(3, AddedText::MonthFilesNotDeleted));
    Settings = saved;
}

} // namespace
