// The windows' texts follow the program's language.
#include "ui/CatalogueText.h"
#include "app/MessageCatalogue.h"
#include "app/Msg.h"
#include "state/SettingsValues.h"
#include "support/ProgramStateGuard.h"

#include <gtest/gtest.h>

TEST(CatalogueText, FollowsTheProgramWideLanguage)
{
    const ProgramStateGuard guard;
    // Runs two past LanguageCount, so languages outside the catalogue are checked too:
    // CatalogueText must give whatever GetMessageText gives for them.
    for (int language = 0; language < LanguageCount + 2; ++language) {
        // CatalogueText takes no language argument, so it must read this program-wide setting on
        // each call.
        Settings.Language = language;
        for (int entry : {Msg::AppName, Msg::Steps, Msg::ClockMessage, Msg::SmartDisplay})
            EXPECT_EQ(CatalogueText(entry),
                      QString::fromStdU16String(GetMessageText(language, entry)))
                << "language " << language << ", entry " << entry;
    }
}
