// The birthday's drop-down calendar is made when the user first reaches for it, not
// with the page, and then starts its weeks on Sunday in the program's language.
#include "ui/pages/CProfilePage.h"

#include "app/WorkPaths.h"
#include "state/SettingsValues.h"
#include "support/ProgramStateGuard.h"
#include "support/TempDir.h"
#include "ui/LanguageLocale.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

TEST(ProfileCalendar, MadeOnFirstUseAndDressedInTheProgramLanguage)
{
    ProgramStateGuard guard;
    TempDir dir;
    Paths = MakeWorkPaths(dir.Path());
    Settings = SettingsValues{};
    Settings.Birthday = 19800101;
    Settings.Language = 3;
    CProfilePage page;
    page.resize(793, 500);
    page.show();
    QApplication::processEvents();
    EXPECT_EQ(page.findChild<QCalendarWidget *>(), nullptr) << "made with the page";

    auto *birthday = page.findChild<QDateEdit *>(QStringLiteral("1290"));
    ASSERT_NE(birthday, nullptr);
    QTest::keyClick(birthday, Qt::Key_F4);
    auto *calendar = page.findChild<QCalendarWidget *>();
    ASSERT_NE(calendar, nullptr) << "F4 drops the calendar down";
    EXPECT_EQ(calendar->firstDayOfWeek(), Qt::Sunday);
    EXPECT_EQ(calendar->locale().language(), LocaleOfLanguage(3).language());
    calendar->window()->close();

    // Once made, it follows the language.
    Settings.Language = 1;
    page.SettingsChanged();
    EXPECT_EQ(calendar->locale().language(), LocaleOfLanguage(1).language());
    EXPECT_EQ(calendar->firstDayOfWeek(), Qt::Sunday);
}

} // namespace
