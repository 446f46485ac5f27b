/*
 * Checks the added texts table. For each listed text, all six languages must give a non-empty
 * string that contains "%1" exactly when the text takes a value, and each translation must differ
 * from English. Language numbers outside the range fall back to English. The one-argument form
 * must follow Settings.Language.
 */
#include "app/AddedTexts.h"
#include "state/SettingsValues.h"

#include <gtest/gtest.h>

namespace
{

TEST(AddedTexts, EveryTextExistsInEveryLanguageWithItsPlaceForAValue)
{
    struct Case {
        AddedText text;
        bool takesValue;
    };
    // Each text is paired with whether it takes a value; a text left out of this list is not
    // checked.
    for (const Case c : {Case{AddedText::ImplausibleProfileValue, true},
                         Case{AddedText::MonthFilesNotDeleted, true},
                         Case{AddedText::FactoryWarning, false},
                         Case{AddedText::NewerVersionFromPackageManager, false},
                         Case{AddedText::NewerVersionToReinstall, false},
                         Case{AddedText::ToolPathTooLong, true},
                         Case{AddedText::ExportReportCsv, false},
                         Case{AddedText::ExportDaysCsv, false},
                         Case{AddedText::ExportMinutesCsv, false},
                         Case{AddedText::SortBy, false},
                         Case{AddedText::SortAscending, false},
                         Case{AddedText::SortDescending, false},
                         Case{AddedText::ExportDaysTitle, false},
                         Case{AddedText::ExportFirstDay, false},
                         Case{AddedText::ExportLastDay, false},
                         Case{AddedText::ExportFileTitle, false},
                         Case{AddedText::CsvFileFilter, false},
                         Case{AddedText::ExportFailed, true},
                         Case{AddedText::ArchiveNotWritten, true},
                         Case{AddedText::FactorySetUpCount, true},
                         Case{AddedText::DownloadFailed, false},
                         Case{AddedText::DownloadStalled, false},
                         Case{AddedText::DownloadIncomplete, false},
                         Case{AddedText::DownloadNotSaved, false},
                         Case{AddedText::DownloadNotSigned, false},
                         Case{AddedText::SignatureNotValid, false},
                         Case{AddedText::AccessRefused, true}}) {
        SCOPED_TRACE(static_cast<int>(c.text));
        // Languages 0 to 5 are checked; 0 is English, the baseline the others are compared with.
        for (int language = 0; language < 6; ++language) {
            const std::u16string shown = GetAddedText(language, c.text);
            EXPECT_FALSE(shown.empty()) << language;
            // Only the presence of "%1" is checked, not how many times it occurs.
            EXPECT_EQ(shown.find(u"%1") != std::u16string::npos, c.takesValue) << language;
            if (language > 0) {
                // A translation equal to the English text counts as untranslated.
                EXPECT_NE(shown, GetAddedText(0, c.text)) << "untranslated: " << language;
            }
        }
        // Any other language number gives English.
        EXPECT_EQ(GetAddedText(6, c.text), GetAddedText(0, c.text));
        EXPECT_EQ(GetAddedText(-1, c.text), GetAddedText(0, c.text));
    }
}

TEST(AddedTexts, FollowTheProgramLanguage)
{
    // Settings is shared global state, so it is copied and restored. EXPECT failures do not stop
    // the test, so the restore always runs.
    const SettingsValues saved = Settings;
    Settings.Language = 3;
    EXPECT_EQ(GetAddedText(AddedText::MonthFilesNotDeleted),
              GetAddedText(3, AddedText::MonthFilesNotDeleted));
    Settings = saved;
}

} // namespace
