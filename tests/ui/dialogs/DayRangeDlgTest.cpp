// The dialog that asks for the days of an archive export.
#include "ui/dialogs/CDayRangeDlg.h"

#include "app/AddedTexts.h"
#include "state/SettingsValues.h"
#include "support/Controls.h"
#include "support/ProgramStateGuard.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace
{

TEST(DayRangeDlg, TheLastDayNeverLiesBeforeTheFirst)
{
    // Restores the settings changed here, such as the language, when the test ends.
    ProgramStateGuard guard;
    Settings.Language = 3;
    CDayRangeDlg dialog;
    // Title and accessible names must come from the added texts of the same language, 3.
    EXPECT_EQ(dialog.windowTitle().toStdU16String(), GetAddedText(3, AddedText::ExportDaysTitle));
    auto &first = FindControl<QDateEdit>(dialog, CDayRangeDlg::FirstDayId);
    auto &last = FindControl<QDateEdit>(dialog, CDayRangeDlg::LastDayId);
    EXPECT_EQ(first.accessibleName().toStdU16String(), GetAddedText(3, AddedText::ExportFirstDay));
    EXPECT_EQ(last.accessibleName().toStdU16String(), GetAddedText(3, AddedText::ExportLastDay));
    // The OK button must be named for a screen reader.
    EXPECT_FALSE(FindControl<QPushButton>(dialog, CDayRangeDlg::OkId).accessibleName().isEmpty());

    dialog.SetDays(QDate(2026, 3, 1), QDate(2026, 3, 31));
    // The dates show as year-month-day.
    EXPECT_EQ(first.text(), QStringLiteral("2026-03-01"));
    EXPECT_EQ(dialog.LastDay(), QDate(2026, 3, 31));
    // Moving one past the other moves both.
    first.setDate(QDate(2026, 4, 2));
    EXPECT_EQ(dialog.LastDay(), QDate(2026, 4, 2));
    last.setDate(QDate(2026, 1, 5));
    EXPECT_EQ(dialog.FirstDay(), QDate(2026, 1, 5));
    // A range offered backwards is taken as one day.
    dialog.SetDays(QDate(2026, 5, 9), QDate(2026, 5, 1));
    EXPECT_EQ(dialog.FirstDay(), QDate(2026, 5, 9));
    EXPECT_EQ(dialog.LastDay(), QDate(2026, 5, 9));
}

} // namespace
