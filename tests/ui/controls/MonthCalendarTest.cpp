// The main window's month calendar: its six weeks, the mouse, the keys, the names of
// its language and what it paints.
#include "ui/controls/CMonthCalendar.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace
{

struct Calendar : ::testing::Test {
    Calendar()
    {
        // The US English locale gives Sunday-first weeks and English names, which the tests below
        // rely on. December 13, 2026 is the selection the other tests start from and compare
        // against.
        calendar.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        calendar.resize(320, 210);
        calendar.setSelectedDate(QDate(2026, 12, 13));
    }
    QPoint CentreOf(QDate date) const
    {
        // The grid is searched because a date's cell depends on the page shown. When the date is
        // missing, the failure is recorded and a null point is returned, so a click lands at (0,
        // 0).
        for (int row = 0; row < 6; ++row) {
            for (int column = 0; column < 7; ++column) {
                if (calendar.DateInCell(row, column) == date)
                    return calendar.CellRect(row, column).center();
            }
        }
        ADD_FAILURE() << "not on the page: " << date.toString(Qt::ISODate).toStdString();
        return {};
    }
    CMonthCalendar calendar;
};

TEST_F(Calendar, SixWeeksStartingOnSunday)
{
    struct Case {
        int year, month;
        QDate firstCell;
    };
    // December 2026 starts on a Tuesday; February 2015 on a Sunday (the week before is
    // still shown); March 2025 on a Saturday.
    for (const Case c : {Case{2026, 12, QDate(2026, 11, 29)}, Case{2015, 2, QDate(2015, 1, 25)},
                         Case{2025, 3, QDate(2025, 2, 23)}}) {
        SCOPED_TRACE(c.month);
        calendar.setCurrentPage(c.year, c.month);
        EXPECT_EQ(calendar.DateInCell(0, 0), c.firstCell);
        EXPECT_EQ(calendar.DateInCell(0, 0).dayOfWeek(), Qt::Sunday);
        // Six rows of seven cells are 42 days, so the last cell is the first plus 41; row 6 lies
        // outside the grid and has no date.
        EXPECT_EQ(calendar.DateInCell(5, 6), c.firstCell.addDays(41));
        EXPECT_FALSE(calendar.DateInCell(6, 0).isValid());
    }
    calendar.setFirstDayOfWeek(Qt::Monday);
    calendar.setCurrentPage(2026, 12);
    // With Monday first, the page of December 2026 begins on Monday, November 30.
    EXPECT_EQ(calendar.DateInCell(0, 0), QDate(2026, 11, 30));
    EXPECT_EQ(calendar.WeekdayHeading(0), QStringLiteral("Mon"));
}

TEST_F(Calendar, ClickingADaySelectsIt)
{
    QSignalSpy changed(&calendar, &CMonthCalendar::selectionChanged);
    QSignalSpy clicked(&calendar, &CMonthCalendar::clicked);
    QTest::mouseClick(&calendar, Qt::LeftButton, {}, CentreOf(QDate(2026, 12, 24)));
    EXPECT_EQ(calendar.selectedDate(), QDate(2026, 12, 24));
    EXPECT_EQ(changed.count(), 1);
    ASSERT_EQ(clicked.count(), 1);
    // The clicked signal carries the date of the cell that was clicked.
    EXPECT_EQ(clicked.at(0).at(0).toDate(), QDate(2026, 12, 24));

    // The same day again changes nothing; a day of the next month turns to it.
    QTest::mouseClick(&calendar, Qt::LeftButton, {}, CentreOf(QDate(2026, 12, 24)));
    EXPECT_EQ(changed.count(), 1);
    // January 2 sits in the trailing row of December's page; clicking it selects it and turns the
    // page to January 2027.
    QTest::mouseClick(&calendar, Qt::LeftButton, {}, CentreOf(QDate(2027, 1, 2)));
    EXPECT_EQ(calendar.selectedDate(), QDate(2027, 1, 2));
    EXPECT_EQ(calendar.monthShown(), 1);
    EXPECT_EQ(calendar.yearShown(), 2027);
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(Calendar, ArrowsAndWheelMoveTheSelectionByAMonth)
{
    // Paging moves the selection as Page Up and Page Down do, so the report follows.
    QSignalSpy changed(&calendar, &CMonthCalendar::selectionChanged);
    QSignalSpy turned(&calendar, &CMonthCalendar::currentPageChanged);
    calendar.setSelectedDate(QDate(2026, 12, 31));
    changed.clear();
    turned.clear();
    QTest::mouseClick(&calendar, Qt::LeftButton, {}, calendar.NextArrowRect().center());
    EXPECT_EQ(calendar.yearShown(), 2027);
    EXPECT_EQ(calendar.monthShown(), 1);
    EXPECT_EQ(calendar.selectedDate(), QDate(2027, 1, 31));
    QTest::mouseClick(&calendar, Qt::LeftButton, {}, calendar.PreviousArrowRect().center());
    QTest::mouseClick(&calendar, Qt::LeftButton, {}, calendar.PreviousArrowRect().center());
    EXPECT_EQ(calendar.monthShown(), 11);
    // January 31 goes back to December 31, then to November 30, because the day is clamped to the
    // length of the month.
    EXPECT_EQ(calendar.selectedDate(), QDate(2026, 11, 30)); // November has 30 days

    // A negative vertical delta turns forward: November 30 becomes December 30, keeping the
    // clamped day.
    QWheelEvent down(QPointF(50, 100), calendar.mapToGlobal(QPointF(50, 100)), QPoint(),
                     QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&calendar, &down);
    EXPECT_EQ(calendar.monthShown(), 12);
    EXPECT_EQ(calendar.selectedDate(), QDate(2026, 12, 30));
    QWheelEvent up(QPointF(50, 100), calendar.mapToGlobal(QPointF(50, 100)), QPoint(),
                   QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&calendar, &up);
    EXPECT_EQ(calendar.selectedDate(), QDate(2026, 11, 30));
    // Next, previous twice, wheel down and wheel up are five turns, each also changing the
    // selection.
    EXPECT_EQ(turned.count(), 5);
    EXPECT_EQ(changed.count(), 5);

    // At the end of the range the page and the selection stay.
    calendar.setSelectedDate(QDate(9999, 12, 5));
    QTest::mouseClick(&calendar, Qt::LeftButton, {}, calendar.NextArrowRect().center());
    EXPECT_EQ(calendar.selectedDate(), QDate(9999, 12, 5));
    EXPECT_EQ(calendar.monthShown(), 12);
}

// A touchpad or a fine wheel sends many small steps; a notch of a common wheel is 120.
TEST_F(Calendar, TheWheelTurnsOneMonthPerNotchHoweverFineItsSteps)
{
    struct Case {
        const char *what;
        std::vector<int> deltas;
        int months; // turned forwards
    };
    // Deltas add up until they reach a notch of 120: 8 * -15 = -120 turns once, 7 * -15 = -105
    // does not, 45 * 8 = 360 turns back three times, and -60 + 60 - 60 nets -60, which turns
    // nothing. A fresh calendar for each case keeps a remainder from carrying over into the next.
    const Case cases[] = {
        {"one notch down", {-120}, 1},
        {"one notch up", {120}, -1},
        {"a notch in eight steps", std::vector<int>(8, -15), 1},
        {"less than a notch", std::vector<int>(7, -15), 0},
        {"two notches at once", {-240}, 2},
        {"a fine swipe of three notches", std::vector<int>(45, 8), -3},
        {"back before a notch is full", {-60, 60, -60}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CMonthCalendar fresh;
        fresh.resize(320, 210);
        fresh.setSelectedDate(QDate(2026, 6, 13));
        for (int delta : c.deltas) {
            QWheelEvent wheel(QPointF(50, 100), fresh.mapToGlobal(QPointF(50, 100)), QPoint(),
                              QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                              false);
            QApplication::sendEvent(&fresh, &wheel);
        }
        EXPECT_EQ(fresh.selectedDate().toString(Qt::ISODate).toStdString(),
                  QDate(2026, 6, 13).addMonths(c.months).toString(Qt::ISODate).toStdString());
    }
}

TEST_F(Calendar, KeysMoveTheSelection)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QDate from, to;
    };
    // Right and Left cross month and year ends; Up and Down move a week. Page Down from January 31
    // lands on February 28. Ctrl+Page Up moves a year, from February 29, 2024 to February 28,
    // 2023. Home and End go to the month's first and last day, the 29th in leap-year 2024.
    const Case cases[] = {
        {Qt::Key_Right, {}, QDate(2026, 12, 31), QDate(2027, 1, 1)},
        {Qt::Key_Left, {}, QDate(2026, 3, 1), QDate(2026, 2, 28)},
        {Qt::Key_Down, {}, QDate(2026, 12, 13), QDate(2026, 12, 20)},
        {Qt::Key_Up, {}, QDate(2026, 12, 3), QDate(2026, 11, 26)},
        {Qt::Key_PageDown, {}, QDate(2026, 1, 31), QDate(2026, 2, 28)},
        {Qt::Key_PageUp, Qt::ControlModifier, QDate(2024, 2, 29), QDate(2023, 2, 28)},
        {Qt::Key_Home, {}, QDate(2026, 12, 13), QDate(2026, 12, 1)},
        {Qt::Key_End, {}, QDate(2024, 2, 10), QDate(2024, 2, 29)},
        // The range ends hold.
        {Qt::Key_Left, {}, QDate(1900, 1, 1), QDate(1900, 1, 1)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from.toString(Qt::ISODate).toStdString() + " key " + std::to_string(c.key));
        calendar.setSelectedDate(c.from);
        QTest::keyClick(&calendar, c.key, c.modifiers);
        EXPECT_EQ(calendar.selectedDate(), c.to);
        EXPECT_EQ(calendar.monthShown(), c.to.month());
        EXPECT_EQ(calendar.yearShown(), c.to.year());
    }
}

TEST_F(Calendar, InvalidOrOutOfRangeDatesAreIgnored)
{
    QSignalSpy changed(&calendar, &CMonthCalendar::selectionChanged);
    // An invalid date and dates just outside 1900 to 9999 are dropped without a signal.
    for (const QDate date : {QDate(), QDate(1899, 12, 31), QDate(10000, 1, 1)})
        calendar.setSelectedDate(date);
    EXPECT_EQ(calendar.selectedDate(), QDate(2026, 12, 13));
    EXPECT_EQ(changed.count(), 0);
    calendar.setCurrentPage(1800, 5);
    // A page before the range is clamped to its first month, January 1900.
    EXPECT_EQ(calendar.yearShown(), 1900);
    EXPECT_EQ(calendar.monthShown(), 1);
}

TEST_F(Calendar, TitleMenuMovesTheSelectionToAMonthOrYear)
{
    QTest::mouseClick(&calendar, Qt::LeftButton, {}, calendar.TitleRect().center());
    auto *menu = calendar.findChild<QMenu *>();
    ASSERT_NE(menu, nullptr);
    const QList<QAction *> actions = menu->actions();
    ASSERT_EQ(actions.size(), 15); // 12 months, a separator, two years
    // Index 11 is December, checked because the selection is in December.
    EXPECT_TRUE(actions.at(11)->isChecked());
    QSignalSpy changed(&calendar, &CMonthCalendar::selectionChanged);
    actions.at(4)->trigger(); // May
    EXPECT_EQ(calendar.monthShown(), 5);
    // Choosing a month keeps the selected day, the 13th.
    EXPECT_EQ(calendar.selectedDate(), QDate(2026, 5, 13));
    // The last action moves a year forward, again keeping May 13; both menu choices changed the
    // selection.
    actions.at(14)->trigger(); // the next year
    EXPECT_EQ(calendar.yearShown(), 2027);
    EXPECT_EQ(calendar.selectedDate(), QDate(2027, 5, 13));
    EXPECT_EQ(changed.count(), 2);
    menu->close();
}

TEST_F(Calendar, NamesFollowTheLocale)
{
    EXPECT_EQ(calendar.Title(), QStringLiteral("December 2026"));
    EXPECT_EQ(calendar.WeekdayHeading(0), QStringLiteral("Sun"));
    calendar.setLocale(QLocale(QLocale::German, QLocale::Germany));
    // The title and weekday headings are rebuilt from each new locale, including the order of
    // month and year.
    EXPECT_EQ(calendar.Title(), QStringLiteral("Dezember 2026"));
    EXPECT_EQ(calendar.WeekdayHeading(1), QStringLiteral("Mo."));
    calendar.setLocale(
        QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan));
    EXPECT_EQ(calendar.Title(), QString::fromUtf8("2026年12月"));
}

TEST_F(Calendar, PaintsTheSelectedDayAndWeekends)
{
    // The highlight and base colours are set explicitly, so the expected pixels do not depend on
    // the platform style.
    QPalette colours = calendar.palette();
    colours.setColor(QPalette::Highlight, QColor(0x2f, 0x6f, 0xb0));
    colours.setColor(QPalette::Base, Qt::white);
    calendar.setPalette(colours);
    const QImage shot = calendar.grab().toImage();
    // The bar and the selected cell in the highlight colour; a plain cell on white.
    EXPECT_EQ(shot.pixelColor(calendar.TitleRect().left() + 2, 2), QColor(0x2f, 0x6f, 0xb0));
    const QPoint selected = CentreOf(QDate(2026, 12, 13));
    // Fifteen pixels left and five up of a cell's centre samples the cell's fill beside its
    // digits.
    EXPECT_EQ(shot.pixelColor(selected + QPoint(-15, -5)), QColor(0x2f, 0x6f, 0xb0));
    EXPECT_EQ(shot.pixelColor(CentreOf(QDate(2026, 12, 15)) + QPoint(-15, -5)), QColor(Qt::white));

    // Saturday the 19th is drawn in red ink, Friday the 18th is not.
    auto reddest = [&](QDate date) {
        int best = 0;
        for (int row = 0; row < 6; ++row) {
            for (int column = 0; column < 7; ++column) {
                if (calendar.DateInCell(row, column) != date)
                    continue;
                const QRect cell = calendar.CellRect(row, column);
                for (int y = cell.top(); y <= cell.bottom(); ++y) {
                    for (int x = cell.left(); x <= cell.right(); ++x) {
                        const QColor c = shot.pixelColor(x, y);
                        // Red minus the larger of green and blue is high only for reddish ink. The
                        // best value across a cell separates Saturday, above 80, from Friday,
                        // below 20.
                        best = qMax(best, c.red() - qMax(c.green(), c.blue()));
                    }
                }
            }
        }
        return best;
    };
    EXPECT_GT(reddest(QDate(2026, 12, 19)), 80);
    EXPECT_LT(reddest(QDate(2026, 12, 18)), 20);
}

} // namespace
