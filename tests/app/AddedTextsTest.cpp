#include "app/AddedTexts.h"
#include "state/SettingsValues.h"

#include <gtest/gtest.h>

namespace
{

TEST(AddedTexts, EveryTextExistsInEveryLanguageWithItsPlaceForAValue)
{
    struct Entry {
        AddedText text;
        bool takesValue;
    };
    const Entry entries[] = {
        {AddedText::ImplausibleProfileValue, true},
        {AddedText::MonthFilesNotDeleted, true},
        {AddedText::NewerVersionFromPackageManager, false},
        {AddedText::ExportReportCsv, false},
        {AddedText::ExportDaysCsv, false},
        {AddedText::ExportMinutesCsv, false},
        {AddedText::ExportDaysTitle, false},
        {AddedText::ExportFirstDay, false},
        {AddedText::ExportLastDay, false},
        {AddedText::ExportFileTitle, false},
        {AddedText::CsvFileFilter, false},
        {AddedText::ExportFailed, true},
    };
    for (const auto &[text, takesValue] : entries) {
        for (int language = 0; language < 6; ++language) {
            const std::u16string shown = GetAddedText(language, text);
            EXPECT_FALSE(shown.empty()) << language;
            EXPECT_EQ(shown.find(u"%1") != std::u16string::npos, takesValue) << language;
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
