// The report page without a mouse: the list's context menu opens at the current row from
// the menu key and from Shift+F10, and sorts the list by each column as a click on its
// heading does, in both directions; the export follows that order.
#include "ui/report/CReportPage.h"

#include "app/AddedTexts.h"
#include "app/DialogService.h"
#include "archive/StepArchive.h"
#include "state/SelectedDate.h"
#include "state/SettingsValues.h"
#include "support/CsvParser.h"
#include "support/ProgramStateGuard.h"
#include "support/TempDir.h"
#include "ui/report/ReportPageControls.h"
#include "ui/report/ReportPageState.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

class ReportKeyboard : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartReportState(dir / "work");
        // Days whose steps, rates and durations each put the rows in another order.
        struct Walk {
            int day, minutes, perMinute;
        };
        for (const Walk walk : {Walk{2, 10, 50}, Walk{5, 3, 120}, Walk{9, 30, 20}, Walk{14, 5, 90},
                                Walk{21, 1, 7}, Walk{27, 12, 41}}) {
            MonthBuffer buffer;
            archive.ReadMonth(2015, 5, buffer);
            for (int minute = 0; minute < walk.minutes; ++minute)
                buffer.SetCell(walk.day, 9 * 60 + minute, static_cast<uint16_t>(walk.perMinute));
            ASSERT_TRUE(archive.WriteMonth(2015, 5, buffer));
        }
    }
    void TearDown() override
    {
        for (QWidget *popup = QApplication::activePopupWidget(); popup;
             popup = QApplication::activePopupWidget())
            popup->close();
        DialogService::Reset();
    }

    std::unique_ptr<CReportPage> Open()
    {
        auto page = std::make_unique<CReportPage>();
        page->resize(800, 520);
        page->show();
        QApplication::setActiveWindow(page.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(page.get()));
        return page;
    }

    static std::vector<std::vector<QString>> Cells(const CReportList &list)
    {
        std::vector<std::vector<QString>> rows;
        for (int row = 0; row < list.GetItemCount(); ++row) {
            rows.emplace_back();
            for (int column = 0; column < list.GetColumnCount(); ++column)
                rows.back().push_back(list.GetItemText(row, column));
        }
        return rows;
    }

    // The menu the keyboard opened, or a failure.
    static QMenu &ShownMenu()
    {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            throw std::runtime_error("no menu open");
        return *menu;
    }

    static void PressShiftF10(CReportList &list)
    {
        list.setFocus();
        QTest::keyClick(&list, Qt::Key_F10, Qt::ShiftModifier);
    }

    // What the window system does on the menu key: it asks the window, which passes the
    // request on to the control with the keyboard focus.
    static void PressMenuKey(CReportList &list)
    {
        list.setFocus();
        QWindow *window = list.window()->windowHandle();
        const QPoint anywhere(5, 5);
        QContextMenuEvent asked(QContextMenuEvent::Keyboard, anywhere,
                                window->mapToGlobal(anywhere));
        QApplication::sendEvent(window, &asked);
    }

    ProgramStateGuard guard;
    TempDir dir;
    StepArchive archive{dir / "work"};
};

TEST_F(ReportKeyboard, TheListsMenuOpensAtTheCurrentRow)
{
    // June: a row for each of its 30 days, more than the list shows at once.
    MonthBuffer june;
    for (int day = 1; day <= 30; ++day)
        june.SetCell(day, 10 * 60, static_cast<uint16_t>(day));
    ASSERT_TRUE(archive.WriteMonth(2015, 6, june));
    SelectedDate.Month = 6;
    const std::unique_ptr<CReportPage> page = Open();
    CReportList &list = ReportList(*page);
    ASSERT_EQ(list.GetItemCount(), 30);
    const QRect rows = list.viewport()->rect();
    ASSERT_FALSE(rows.contains(list.visualRect(list.model()->index(29, 1))));

    struct Case {
        const char *how;
        void (*press)(CReportList &);
        int row; // -1: no current row
    };
    for (const Case c :
         {Case{"menu key", &PressMenuKey, 0}, Case{"menu key", &PressMenuKey, 3},
          Case{"menu key", &PressMenuKey, 29}, Case{"menu key", &PressMenuKey, -1},
          Case{"Shift+F10", &PressShiftF10, 0}, Case{"Shift+F10", &PressShiftF10, 4},
          Case{"Shift+F10", &PressShiftF10, 29}, Case{"Shift+F10", &PressShiftF10, -1}}) {
        SCOPED_TRACE(testing::Message() << c.how << " row " << c.row);
        list.setCurrentIndex(c.row < 0 ? QModelIndex() : list.model()->index(c.row, 1));
        list.setFocus();
        // Focus from a click or a key makes a row current: none now.
        if (c.row < 0)
            list.setCurrentIndex(QModelIndex());
        // The wheel scrolled away from the current row.
        list.scrollToTop();
        c.press(list);
        QMenu &menu = ShownMenu();
        // The row the menu is about is in sight, the menu at it; without a current row
        // it opens in the middle of the rows.
        const QRect cell =
            c.row < 0 ? QRect(rows.center(), QSize(1, 1)) : list.visualRect(list.currentIndex());
        EXPECT_TRUE(rows.contains(cell));
        const QRect onScreen(list.viewport()->mapToGlobal(cell.topLeft()), cell.size());
        EXPECT_TRUE(onScreen.contains(menu.pos())) << "menu at " << menu.pos().y() << ", row from "
                                                   << onScreen.top() << " to " << onScreen.bottom();
        // Over the list the menu sorts too.
        EXPECT_NE(menu.findChild<QMenu *>(QStringLiteral("SortMenu")), nullptr);
        menu.close();
    }
}

// The menu names the columns by their headings in the user's language; the sorted one
// and the direction are checked, as a screen reader then says.
TEST_F(ReportKeyboard, TheSortMenuNamesTheHeadingsAndShowsTheSort)
{
    for (const int language : {0, 3}) {
        SCOPED_TRACE(language);
        Settings.Language = language;
        const std::unique_ptr<CReportPage> page = Open();
        CReportList &list = ReportList(*page);
        for (const bool sorted : {false, true}) {
            if (sorted) {
                list.SortByColumn(2);
                list.SortByColumn(2);
            }
            PressShiftF10(list);
            QMenu &menu = ShownMenu();
            auto *sort = menu.findChild<QMenu *>(QStringLiteral("SortMenu"));
            ASSERT_NE(sort, nullptr);
            EXPECT_EQ(sort->title().toStdU16String(), GetAddedText(language, AddedText::SortBy));
            for (int column = 0; column < list.GetColumnCount(); ++column) {
                auto *entry =
                    sort->findChild<QAction *>(QStringLiteral("SortColumn%1").arg(column));
                ASSERT_NE(entry, nullptr) << column;
                EXPECT_EQ(entry->text(), list.ColumnHeading(column).trimmed());
                EXPECT_EQ(entry->isChecked(), sorted && column == 2) << column;
            }
            auto *ascending = sort->findChild<QAction *>(QStringLiteral("SortAscending"));
            auto *descending = sort->findChild<QAction *>(QStringLiteral("SortDescending"));
            ASSERT_TRUE(ascending && descending);
            EXPECT_EQ(ascending->text().toStdU16String(),
                      GetAddedText(language, AddedText::SortAscending));
            EXPECT_EQ(descending->text().toStdU16String(),
                      GetAddedText(language, AddedText::SortDescending));
            // Rows in the order they were built have no direction to turn.
            EXPECT_EQ(ascending->isEnabled(), sorted);
            EXPECT_FALSE(ascending->isChecked());
            EXPECT_EQ(descending->isChecked(), sorted);
            menu.close();
        }
    }
}

// Two pages side by side: one sorted by clicks on the headings, one by the keyboard's
// menu. After every step both show the same rows in the same order, with the same
// sort on the headings.
TEST_F(ReportKeyboard, TheMenuSortsExactlyAsTheHeadingsDo)
{
    const std::unique_ptr<CReportPage> clicked = Open();
    const std::unique_ptr<CReportPage> keyed = Open();
    CReportList &byMouse = ReportList(*clicked);
    CReportList &byKey = ReportList(*keyed);
    ASSERT_EQ(Cells(byMouse), Cells(byKey));

    struct Step {
        const char *entry; // the menu entry chosen
        int heading;       // the heading clicked for the same result
    };
    const Step steps[] = {
        {"SortColumn2", 2},   {"SortDescending", 2}, {"SortAscending", 2}, {"SortColumn3", 3},
        {"SortColumn6", 6},   {"SortDescending", 6}, {"SortColumn1", 1},   {"SortDescending", 1},
        {"SortColumn0", 0},   {"SortColumn5", 5},    {"SortColumn4", 4},   {"SortDescending", 4},
        {"SortAscending", 4},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.entry);
        const std::vector<std::vector<QString>> before = Cells(byKey);
        QHeaderView *header = byMouse.horizontalHeader();
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(step.heading) + 5, header->height() / 2));

        QApplication::setActiveWindow(keyed.get());
        PressShiftF10(byKey);
        auto *entry = ShownMenu().findChild<QAction *>(QString::fromLatin1(step.entry));
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(entry->isEnabled());
        entry->trigger();
        ShownMenu().close();

        EXPECT_EQ(Cells(byKey), Cells(byMouse));
        EXPECT_NE(Cells(byKey), before) << "the step sorted nothing";
        EXPECT_EQ(byKey.SortColumn(), step.heading);
        EXPECT_EQ(byKey.SortAscending(), byMouse.SortAscending());
        EXPECT_EQ(byKey.horizontalHeader()->isSortIndicatorShown(), header->isSortIndicatorShown());
        EXPECT_EQ(byKey.horizontalHeader()->sortIndicatorSection(), header->sortIndicatorSection());
        EXPECT_EQ(byKey.horizontalHeader()->sortIndicatorOrder(), header->sortIndicatorOrder());
    }

    // The export writes the rows in the order the keyboard sorted them to.
    const auto file = dir / "sorted.csv";
    DialogService::PreAnswer(Answer::Ok, file.string());
    ASSERT_TRUE(keyed->ExportReport());
    std::string error;
    const auto table = ParseCsvStrictly(TempDir::Read(file), &error);
    ASSERT_TRUE(table) << error;
    ASSERT_EQ(table->Records.size(), 1u + 6);
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(table->Records[static_cast<std::size_t>(row + 1)][0],
                  byKey.GetItemText(row, 0).trimmed().toStdString());
}

// The number columns are written with trailing blanks and sort as numbers, whatever
// their widths, by a click on the heading and from the keyboard's menu alike; the texts
// shown stay as they were written.
TEST_F(ReportKeyboard, NumberColumnsSortAsNumbersByHeadingAndByMenu)
{
    // June: days whose steps and distances differ in width (7 and 999 steps, 9.100 and
    // 10.010 km), two of them equal.
    struct Day {
        int day, minutes, perMinute;
    };
    MonthBuffer june;
    for (const Day d : {Day{1, 1, 7}, Day{2, 9, 111}, Day{3, 10, 100}, Day{4, 100, 130},
                        Day{5, 110, 130}, Day{6, 27, 37}})
        for (int minute = 0; minute < d.minutes; ++minute)
            june.SetCell(d.day, 9 * 60 + minute, static_cast<uint16_t>(d.perMinute));
    ASSERT_TRUE(archive.WriteMonth(2015, 6, june));
    SelectedDate.Month = 6;
    const std::unique_ptr<CReportPage> page = Open();
    CReportList &list = ReportList(*page);
    ASSERT_EQ(list.GetItemCount(), 6);
    ASSERT_EQ(list.GetItemText(0, 2), QStringLiteral("7   "));
    ASSERT_EQ(list.GetItemText(4, 4), QStringLiteral("10.010   "));

    const auto built = Cells(list);
    auto sortedRows = [](std::vector<std::vector<QString>> rows) {
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    auto numbers = [&list](int column) {
        std::vector<double> values;
        for (int row = 0; row < list.GetItemCount(); ++row) {
            bool ok = false;
            values.push_back(list.GetItemText(row, column).trimmed().toDouble(&ok));
            EXPECT_TRUE(ok) << list.GetItemText(row, column).toStdString();
        }
        return values;
    };
    auto expectOrder = [&](int column, bool ascending) {
        SCOPED_TRACE(testing::Message() << "column " << column << (ascending ? " up" : " down"));
        EXPECT_EQ(list.SortColumn(), column);
        EXPECT_EQ(list.SortAscending(), ascending);
        const std::vector<double> values = numbers(column);
        if (ascending)
            EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
        else
            EXPECT_TRUE(std::is_sorted(values.begin(), values.end(), std::greater<>()));
        // The same rows with the same texts, blanks and all, only in another order.
        EXPECT_EQ(sortedRows(Cells(list)), sortedRows(built));
    };
    auto choose = [&list](const QString &entry) {
        PressShiftF10(list);
        auto *action = ShownMenu().findChild<QAction *>(entry);
        ASSERT_NE(action, nullptr) << entry.toStdString();
        action->trigger();
        ShownMenu().close();
    };

    EXPECT_EQ(numbers(2), (std::vector<double>{7, 999, 1000, 13000, 14300, 999}));
    QHeaderView *header = list.horizontalHeader();
    for (const int column : {2, 3, 4, 5, 6}) {
        const QPoint heading(header->sectionViewportPosition(column) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, heading);
        expectOrder(column, true);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, heading);
        expectOrder(column, false);
        // Back to another column first, so that the menu starts this one afresh.
        list.SortByColumn(1);
        choose(QStringLiteral("SortColumn%1").arg(column));
        expectOrder(column, true);
        choose(QStringLiteral("SortDescending"));
        expectOrder(column, false);
        choose(QStringLiteral("SortAscending"));
        expectOrder(column, true);
    }
    list.SortByColumn(2);
    list.SortByColumn(2);
    list.SortByColumn(2);
    EXPECT_EQ(numbers(2), (std::vector<double>{7, 999, 999, 1000, 13000, 14300}));
    list.SortByColumn(4);
    EXPECT_EQ(numbers(4), (std::vector<double>{0.005, 0.699, 0.699, 0.7, 9.1, 10.01}));
}

// The whole way by keys: Shift+F10, up to the last entry, right into the submenu, down
// to a heading, Enter.
TEST_F(ReportKeyboard, EveryStepOfTheSortIsAKeyPress)
{
    const std::unique_ptr<CReportPage> page = Open();
    CReportList &list = ReportList(*page);
    PressShiftF10(list);
    QMenu &menu = ShownMenu();
    QTest::keyClick(&menu, Qt::Key_Up);
    ASSERT_NE(menu.activeAction(), nullptr);
    EXPECT_EQ(menu.activeAction()->menu(), menu.findChild<QMenu *>(QStringLiteral("SortMenu")));
    QTest::keyClick(&menu, Qt::Key_Right);
    QMenu &sort = ShownMenu();
    ASSERT_NE(&sort, &menu);
    // The first entry is selected on opening: down twice reaches the steps.
    QTest::keyClick(&sort, Qt::Key_Down);
    QTest::keyClick(&sort, Qt::Key_Down);
    ASSERT_NE(sort.activeAction(), nullptr);
    EXPECT_EQ(sort.activeAction()->objectName(), QStringLiteral("SortColumn2"));
    QTest::keyClick(&sort, Qt::Key_Return);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(list.SortColumn(), 2);
    EXPECT_TRUE(list.SortAscending());
    // The padded step counts compare as numbers, as on a click.
    std::vector<int> steps;
    for (int row = 0; row < list.GetItemCount(); ++row)
        steps.push_back(list.GetItemText(row, 2).trimmed().toInt());
    EXPECT_EQ(steps, (std::vector<int>{7, 360, 450, 492, 500, 600}));
}

} // namespace
