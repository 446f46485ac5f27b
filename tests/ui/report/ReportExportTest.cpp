// The report page's exports: the report shown and the archive per day or minute, each
// through the dialog service, read back by a strict RFC 4180 reader.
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
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using Record = std::vector<std::string>;

// Each test gets its own temporary folder, whose "work" subfolder holds both the month files and
// the INI. DialogService answers are queued with PreAnswer and used in the order the page asks.
// Log records each request, so a test can check what was asked and what was suggested.
class ReportExportTest : public ::testing::Test
{
protected:
    // The data gives 3 May 100 + 120 + 90 + 60 = 370 steps in two periods. 20 May has 42 steps in
    // one minute. The step on 1 June lies outside May, so the May month report lists two rows, but
    // the day-range dialog still offers 1 June as the last day with steps.
    void SetUp() override
    {
        // The report state is set to the same work folder that the archive member writes to and
        // that Open writes the INI into.
        StartReportState(dir / "work");
        // 3 May: a walk 08:00-08:02 and one minute at 17:30; 20 May: one minute.
        Put(2015, 5, 3, 8 * 60, {100, 120, 90});
        // Minutes count from midnight: 17 × 60 + 30 = 1050 is 17:30.
        Put(2015, 5, 3, 17 * 60 + 30, {60});
        Put(2015, 5, 20, 12 * 60, {42});
        Put(2015, 6, 1, 0, {7});
    }
    // The page is destroyed first, then queued answers and the log are cleared, so nothing is
    // carried into the next test.
    void TearDown() override
    {
        page.reset();
        DialogService::Reset();
    }

    // The month is read first, so a second Put into the same month adds its minutes instead of
    // wiping the first. Both 3 May Puts and the 20 May Put share one file. Counts go to
    // consecutive minutes starting at the given minute of the day.
    void Put(int year, int month, int day, int minute, std::vector<int> counts)
    {
        MonthBuffer buffer;
        archive.ReadMonth(year, month, buffer);
        for (int c : counts)
            buffer.SetCell(day, minute++, static_cast<uint16_t>(c));
        ASSERT_TRUE(archive.WriteMonth(year, month, buffer));
    }

    // The INI's ReportMode decides which report the page opens on: 0 for month, 1 for week, 2 for
    // day, as the tests below use it. Any earlier INI is replaced.
    void Open(int mode)
    {
        std::filesystem::create_directories(dir / "work");
        dir.Write("work/Stridon2.INI", "[Current]\nReportMode=" + std::to_string(mode) + "\n");
        page = std::make_unique<CReportPage>();
        page->resize(800, 520);
        page->show();
        // Events from show() are handled before the test queries the list or exports.
        QCoreApplication::processEvents();
    }

    // On a parse failure the parser's error is reported, and an empty table is returned. The size
    // assertions that follow then fail instead of indexing into nothing.
    CsvTable Read(const std::filesystem::path &file)
    {
        std::string error;
        const auto table = ParseCsvStrictly(TempDir::Read(file), &error);
        EXPECT_TRUE(table) << error;
        return table.value_or(CsvTable{});
    }

    // The list's row as the file should hold it: each cell without its padding.
    Record ShownCells(int row, int first, int last)
    {
        Record cells;
        // trimmed() drops the list's padding, for example "6000   " becomes "6000". The cells can
        // then be compared with the unpadded CSV fields.
        for (int column = first; column <= last; ++column)
            cells.push_back(ReportList(*page).GetItemText(row, column).trimmed().toStdString());
        return cells;
    }

    // Members are destroyed in reverse order, so the guard outlives the page, the archive and the
    // folder.
    ProgramStateGuard guard;
    TempDir dir;
    // The archive is built from dir, so dir must stay declared above it.
    StepArchive archive{dir / "work"};
    std::unique_ptr<CReportPage> page;
};

// Three records are expected: the header plus one row each for 3 and 20 May. The file writes dates
// with hyphens where the list shows slashes. Columns 2 to 6 must match the list's text exactly
// once trimmed.
TEST_F(ReportExportTest, TheMonthReportAsShown)
{
    Open(0);
    const auto file = dir / "month.csv";
    // This queued answer is used by the save dialog. Its suggested path is named after the shown
    // month.
    DialogService::PreAnswer(Answer::Ok, file.string());
    ASSERT_TRUE(page->ExportReport());

    const auto asked = DialogService::Log();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Kind, DialogKind::SaveFile);
    EXPECT_EQ(asked[0].Text, GetAddedText(AddedText::CsvFileFilter));
    EXPECT_TRUE(asked[0].Path.ends_with("/Stridon2-month-2015-05.csv")) << asked[0].Path;

    const CsvTable table = Read(file);
    ASSERT_EQ(table.Records.size(), 3u);
    EXPECT_EQ(table.Records[0], (Record{"No", "Date", "Steps", "Steps per second", "Distance (km)",
                                        "Speed (km/h)", "Calories (kcal)"}));
    EXPECT_EQ(table.Records[1][1], "2015-05-03");
    EXPECT_EQ(table.Records[2][1], "2015-05-20");
    for (int row = 0; row < 2; ++row) {
        const Record &record = table.Records[static_cast<std::size_t>(row + 1)];
        EXPECT_EQ(record[0], std::to_string(row + 1));
        EXPECT_EQ(Record(record.begin() + 2, record.end()), ShownCells(row, 2, 6));
    }
    EXPECT_EQ(table.Records[1][2], "370");
}

// The first click sorts the number column up and the second sorts it down. The export must follow
// that order: 20 May keeps its number 2 and comes first.
TEST_F(ReportExportTest, TheRowsComeInTheOrderTheListWasSortedTo)
{
    Open(0);
    ReportList(*page).SortByColumn(0);
    ReportList(*page).SortByColumn(0); // the second click sorts downwards
    ASSERT_EQ(ReportList(*page).GetItemText(0, 0).trimmed(), QStringLiteral("2"));
    const auto file = dir / "sorted.csv";
    DialogService::PreAnswer(Answer::Ok, file.string());
    ASSERT_TRUE(page->ExportReport());
    const CsvTable table = Read(file);
    ASSERT_EQ(table.Records.size(), 3u);
    EXPECT_EQ((Record{table.Records[1][0], table.Records[1][1]}), (Record{"2", "2015-05-20"}));
    EXPECT_EQ((Record{table.Records[2][0], table.Records[2][1]}), (Record{"1", "2015-05-03"}));
    for (int row = 0; row < 2; ++row) {
        const Record &record = table.Records[static_cast<std::size_t>(row + 1)];
        EXPECT_EQ(Record(record.begin() + 2, record.end()), ShownCells(row, 2, 6));
    }
}

TEST_F(ReportExportTest, TheDayReportWithItsPeriodsInMiles)
{
    // The unit mode is set before Open, so the page is built in miles and the headers read "mile"
    // and "mile/h".
    Settings.UnitMode = 1;
    Open(2);
    const auto file = dir / "day.csv";
    DialogService::PreAnswer(Answer::Ok, file.string());
    ASSERT_TRUE(page->ExportReport());
    EXPECT_TRUE(DialogService::Log()[0].Path.ends_with("/Stridon2-day-2015-05-03.csv"));

    const CsvTable table = Read(file);
    ASSERT_EQ(table.Records.size(), 3u);
    EXPECT_EQ(table.Records[0], (Record{"No", "Date", "Start", "End", "Steps", "Steps per second",
                                        "Distance (mile)", "Speed (mile/h)", "Calories (kcal)"}));
    // The day report splits each period into Start and End columns. The 08:00 to 08:02 walk has
    // 310 steps.
    EXPECT_EQ(Record(table.Records[1].begin(), table.Records[1].begin() + 5),
              (Record{"1", "2015-05-03", "08:00", "08:02", "310"}));
    EXPECT_EQ(Record(table.Records[2].begin(), table.Records[2].begin() + 5),
              (Record{"2", "2015-05-03", "17:30", "17:30", "60"}));
    // In the file, Date, Start and End take three columns where the list uses one. So file columns
    // from 4 on line up with list columns 2 to 6.
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(Record(table.Records[static_cast<std::size_t>(row + 1)].begin() + 4,
                         table.Records[static_cast<std::size_t>(row + 1)].end()),
                  ShownCells(row, 2, 6));
}

// The week report shows Sunday to Saturday around the selected day; its file is named
// after that week, whichever of its days is selected, also across a month or a year.
TEST_F(ReportExportTest, TheWeekReportsFileNamesTheWeekShown)
{
    struct Case {
        int year, month, day;
        const char *name;
    };
    // Any day of a Sunday-to-Saturday week gives that week's name. 2 June 2015 falls in 31 May to
    // 6 June, and 1 January 2016 falls in 27 December 2015 to 2 January 2016.
    for (const Case c : {Case{2015, 5, 3, "Stridon2-week-2015-05-03-to-2015-05-09.csv"},
                         Case{2015, 5, 6, "Stridon2-week-2015-05-03-to-2015-05-09.csv"},
                         Case{2015, 5, 9, "Stridon2-week-2015-05-03-to-2015-05-09.csv"},
                         Case{2015, 6, 2, "Stridon2-week-2015-05-31-to-2015-06-06.csv"},
                         Case{2016, 1, 1, "Stridon2-week-2015-12-27-to-2016-01-02.csv"}}) {
        SCOPED_TRACE(c.name);
        // The selected date is set before Open, so the new page builds the week around it.
        SelectedDate.Year = static_cast<uint16_t>(c.year);
        SelectedDate.Month = static_cast<uint16_t>(c.month);
        SelectedDate.Day = static_cast<uint16_t>(c.day);
        Open(1);
        // The log from the previous case is cleared, so entry 0 is this case's save dialog. Cancel
        // makes the export return false, and only the suggested name is checked.
        DialogService::Reset();
        DialogService::PreAnswer(Answer::Cancel);
        EXPECT_FALSE(page->ExportReport());
        ASSERT_EQ(DialogService::Log().size(), 1u);
        const std::string path = DialogService::Log()[0].Path;
        EXPECT_EQ(std::filesystem::path(path).filename().string(), c.name) << path;
    }
}

TEST_F(ReportExportTest, TheArchivePerDayFromTheMenu)
{
    Open(0);
    std::unique_ptr<QMenu> menu(page->MakeExportMenu(nullptr));
    QAction *days = menu->findChild<QAction *>(QStringLiteral("ExportDays"));
    ASSERT_NE(days, nullptr);
    EXPECT_EQ(days->text().toStdU16String(), GetAddedText(AddedText::ExportDaysCsv));

    // The first queued answer goes to the day-range dialog and the second to the save dialog.
    // Swapping them would give each dialog the wrong answer.
    DialogAnswer range{Answer::Ok, {}};
    range.FirstDay = "2015-05-19";
    range.LastDay = "2015-06-01";
    DialogService::PreAnswer(range);
    const auto file = dir / "days.csv";
    DialogService::PreAnswer(Answer::Ok, file.string());
    days->trigger();

    const auto asked = DialogService::Log();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].Kind, DialogKind::DayRange);
    // Offered: the first and the last day with steps.
    EXPECT_EQ(asked[0].FirstDay, "2015-05-03");
    EXPECT_EQ(asked[0].LastDay, "2015-06-01");
    EXPECT_EQ(asked[1].Kind, DialogKind::SaveFile);
    EXPECT_TRUE(asked[1].Path.ends_with("/Stridon2-2015-05-19-to-2015-06-01-days.csv"));

    const CsvTable table = Read(file);
    // 19 May to 1 June inclusive is 13 days in May plus 1 June, so there are 14 rows. Days without
    // steps are included.
    ASSERT_EQ(table.Records.size(), 1u + 14);
    EXPECT_EQ(table.Records[0], (Record{"Date", "Steps", "Active minutes"}));
    // Records[1] is 19 May, so index 2 is 20 May: 42 steps in one active minute.
    EXPECT_EQ(table.Records[2], (Record{"2015-05-20", "42", "1"}));
    EXPECT_EQ(table.Records[14], (Record{"2015-06-01", "7", "1"}));
}

TEST_F(ReportExportTest, TheArchivePerMinute)
{
    Open(0);
    std::unique_ptr<QMenu> menu(page->MakeExportMenu(nullptr));
    QAction *minutes = menu->findChild<QAction *>(QStringLiteral("ExportMinutes"));
    ASSERT_NE(minutes, nullptr);
    DialogAnswer range{Answer::Ok, {}};
    range.FirstDay = range.LastDay = "2015-05-03";
    DialogService::PreAnswer(range);
    const auto file = dir / "minutes.csv";
    DialogService::PreAnswer(Answer::Ok, file.string());
    minutes->trigger();
    const CsvTable table = Read(file);
    // A single day gives one row per minute. Index 1 + 8 × 60 + 1 = 482 is 08:01, which holds 120.
    ASSERT_EQ(table.Records.size(), 1u + 1440);
    EXPECT_EQ(table.Records[1 + 8 * 60 + 1], (Record{"2015-05-03", "08:01", "120"}));
}

TEST_F(ReportExportTest, CancelledWritesNothingAndAFailureIsSaid)
{
    Open(0);
    // Cancelled at the file dialog, at the days, at the file after the days.
    DialogService::PreAnswer(Answer::Cancel);
    EXPECT_FALSE(page->ExportReport());
    DialogService::PreAnswer(Answer::Cancel);
    EXPECT_FALSE(page->ExportArchive(ArchiveCsvRows::PerDay));
    DialogAnswer range{Answer::Ok, {}};
    range.FirstDay = range.LastDay = "2015-05-03";
    DialogService::PreAnswer(range);
    DialogService::PreAnswer(Answer::Cancel);
    EXPECT_FALSE(page->ExportArchive(ArchiveCsvRows::PerDay));
    // Four requests are logged: a cancelled save, a cancelled range, an accepted range, and a
    // cancelled save. Cancelling never leads to a message.
    EXPECT_EQ(DialogService::Log().size(), 4u);
    for (const DialogRequest &request : DialogService::Log())
        EXPECT_NE(request.Kind, DialogKind::Message);

    // A folder that does not exist: the user hears why.
    DialogService::Reset();
    // The save fails, no file is created, and an error message naming the path is shown.
    const auto file = dir / "missing/report.csv";
    DialogService::PreAnswer(Answer::Ok, file.string());
    EXPECT_FALSE(page->ExportReport());
    EXPECT_FALSE(std::filesystem::exists(file));
    const auto asked = DialogService::Log();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].Kind, DialogKind::Message);
    // Only the icon bits of the style are compared.
    EXPECT_EQ(asked[1].Style & MessageIconMask, MessageIconError);
    const std::u16string text = asked[1].Text;
    EXPECT_NE(text.find(u"missing/report.csv"), std::u16string::npos);
}

// Chosen in the file dialog, a month file or the settings would be replaced by the CSV
// text and their steps lost: the export refuses them and says why.
TEST_F(ReportExportTest, TheProgramsOwnFilesAreNeverWrittenOver)
{
    Open(0);
    const auto month = dir / "work/Data/Pasu201505.BIN";
    ASSERT_TRUE(std::filesystem::exists(month));
    const std::string kept = TempDir::Read(month);
    // The targets are an existing month file, the INI, and a new name inside the Data folder. Each
    // one is tried with the report export and then with the per-day archive export.
    for (const auto &target : {month, dir / "work/Stridon2.INI", dir / "work/Data/new.csv"}) {
        SCOPED_TRACE(target.string());
        const std::string before =
            std::filesystem::exists(target) ? TempDir::Read(target) : std::string();
        DialogAnswer range{Answer::Ok, {}};
        range.FirstDay = range.LastDay = "2015-05-03";
        for (const bool whole : {false, true}) {
            DialogService::Reset();
            if (whole)
                DialogService::PreAnswer(range);
            DialogService::PreAnswer(Answer::Ok, target.string());
            EXPECT_FALSE(whole ? page->ExportArchive(ArchiveCsvRows::PerDay)
                               : page->ExportReport());
            const auto asked = DialogService::Log();
            ASSERT_FALSE(asked.empty());
            EXPECT_EQ(asked.back().Kind, DialogKind::Message);
            EXPECT_NE(asked.back().Text.find(u"own files"), std::u16string::npos);
        }
        // Each target's contents must be unchanged after both attempts, and the month file is
        // checked again below.
        EXPECT_EQ(std::filesystem::exists(target) ? TempDir::Read(target) : std::string(), before);
    }
    EXPECT_EQ(TempDir::Read(month), kept);
}

TEST_F(ReportExportTest, TheContextMenuOfTheListOffersTheExports)
{
    Open(0);
    CReportList &list = ReportList(*page);
    // A keyboard-kind context event is sent to the viewport, the same way the menu key raises it.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(10, 10),
                            list.viewport()->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(list.viewport(), &event);
    QMenu *shown = nullptr;
    // The menu opens as a visible top-level QMenu, so it is found by searching the top-level
    // widgets.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *menu = qobject_cast<QMenu *>(window); menu && menu->isVisible())
            shown = menu;
    ASSERT_NE(shown, nullptr) << "no menu";
    std::vector<std::u16string> texts;
    for (QAction *action : shown->actions())
        texts.push_back(action->text().toStdU16String());
    // After the exports, apart, the sort of the list.
    EXPECT_EQ(texts, (std::vector<std::u16string>{GetAddedText(AddedText::ExportReportCsv),
                                                  GetAddedText(AddedText::ExportDaysCsv),
                                                  GetAddedText(AddedText::ExportMinutesCsv), u"",
                                                  GetAddedText(AddedText::SortBy)}));
    // The menu is closed so that it does not stay open after the test.
    shown->close();
}

// Keyboards without a menu key: Shift+F10 opens the same menu from wherever the
// keyboard is on the page.
TEST_F(ReportExportTest, ShiftF10OpensTheExportMenu)
{
    Open(0);
    // The page must be the active window before the key click, or Shift+F10 would not reach the
    // focused widget.
    QApplication::setActiveWindow(page.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    const std::vector<QString> exports = {"ExportReport", "ExportDays", "ExportMinutes"};
    std::vector<QString> withSort = exports;
    // The empty entry is the separator, with no object name, between the exports and the sort
    // entry.
    withSort.insert(withSort.end(), {"", "SortBy"}); // over the list it sorts too
    struct Case {
        QWidget *focus;
        std::vector<QString> entries;
    };
    for (const Case &c :
         {Case{&ReportList(*page), withSort},
          Case{page->findChild<QWidget *>(QString::number(CReportPage::DeleteId)), exports}}) {
        ASSERT_NE(c.focus, nullptr);
        c.focus->setFocus();
        // The key is sent to whichever widget actually holds focus after setFocus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10, Qt::ShiftModifier);
        auto *shown = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(shown, nullptr) << c.focus->objectName().toStdString();
        std::vector<QString> names;
        for (QAction *action : shown->actions())
            names.push_back(action->objectName());
        EXPECT_EQ(names, c.entries);
        // Closing the popup lets the next case open its own menu.
        shown->close();
    }
}

} // namespace
