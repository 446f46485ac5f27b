/*
 * Tests for the report page. They write step minutes into a temporary archive, store a report mode
 * in the profile file, then build and show a CReportPage, and check its list, chart and dialogs.
 * The fixture sets the global Paths, Settings, Device and SelectedDate before each test, and
 * DialogService is left unattended so questions never block. Data and mode must be written before
 * Open, since the page builds its report when shown. Controls are looked up by id on each use, so
 * they stay valid after the page is recreated.
 */
#include "ui/report/CReportPage.h"

#include "app/DialogService.h"
#include "app/MessageCatalogue.h"
#include "app/ProfileFile.h"
#include "app/WorkPaths.h"
#include "archive/StepArchive.h"
#include "state/DeviceState.h"
#include "state/SelectedDate.h"
#include "state/SettingsValues.h"
#include "support/Controls.h"
#include "support/ProgramStateGuard.h"
#include "support/TempDir.h"
#include "ui/report/CCurveChart.h"
#include "ui/report/CReportList.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Expected colours that the assertions compare with: Even and Odd are row backgrounds for even and
// odd built positions, Line is the curve or bar colour in the plot layer, and Background is the
// empty plot.
const QColor Even(220, 200, 255);
const QColor Odd(220, 255, 200);
const QColor Line(200, 50, 50);
const QColor Background(0, 0, 64);

// A plausible month of a walker: a morning and an evening walk most days, some errands,
// steps per minute varying around a brisk pace. Deterministic.
MonthBuffer RealisticMonth(int days, uint32_t seed)
{
    MonthBuffer buffer;
    uint32_t state = seed;
    // Linear congruential step on uint32_t, which wraps modulo 2^32. The result lies in [0,
    // bound); for example, next(40) gives 0 to 39. Shifting out the low 8 bits avoids the short
    // cycles of the low bits.
    auto next = [&state](int bound) {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<uint32_t>(bound));
    };
    for (int day = 1; day <= days; ++day) {
        // Each pair is {start minute, length}: morning from 07:00–07:39 for 20–44 minutes, noon,
        // evening, and a 45-minute late walk on about one day in three. Elements of a braced list
        // are evaluated left to right, so the draws happen in a fixed order and the month stays
        // repeatable.
        const int walks[][2] = {{7 * 60 + next(40), 20 + next(25)},
                                {12 * 60 + next(30), 5 + next(10)},
                                {17 * 60 + next(90), 30 + next(40)},
                                {20 * 60 + next(60), next(3) == 0 ? 45 : 0}};
        // About one walking minute in eight stays at zero, and the rest take 70–119 steps. The m <
        // 1440 bound keeps a walk inside its day.
        for (const auto &walk : walks)
            for (int m = walk[0]; m < walk[0] + walk[1] && m < 1440; ++m)
                buffer.SetCell(day, m, static_cast<uint16_t>(next(8) == 0 ? 0 : 70 + next(50)));
        // Six errands start between 09:00 and 17:59 with 10–49 steps a minute, overwriting any
        // walk minute they overlap.
        for (int errand = 0; errand < 6; ++errand) {
            const int at = 9 * 60 + next(9 * 60);
            // The bound draws next(6) again on every pass, so each errand lasts at least 2 minutes
            // (m = at and at + 1 are always below at + 2) and at most 7.
            for (int m = at; m < at + 2 + next(6); ++m)
                buffer.SetCell(day, m, static_cast<uint16_t>(10 + next(40)));
        }
    }
    return buffer;
}

// Members are built in declaration order, so dir exists before archive is given its path. TearDown
// destroys the page before the directory goes.
struct PageFixture : ::testing::Test {
    ProgramStateGuard guard;
    TempDir dir;
    StepArchive archive{dir.Path()};
    std::unique_ptr<CReportPage> page;

    void SetUp() override
    {
        // The page reads these globals, not the fixture, so every test starts from fixed settings,
        // an empty device state and 3 May 2015.
        Paths = MakeWorkPaths(dir.Path());
        Settings = SettingsValues{};
        Settings.StepSize = 70;
        Settings.Weight = 65000;
        Settings.Height = 175;
        Device = DeviceState{};
        SelectDate(2015, 5, 3);
        // Unattended dialogs return without waiting. Tests choose an answer with PreAnswer, or
        // Install a handler, and read the requests back from Log.
        DialogService::SetUnattended(true);
    }

    void TearDown() override { page.reset(); }

    // The whole CalendarTime is reset first, so fields other than the date are left at their
    // defaults.
    static void SelectDate(int year, int month, int day)
    {
        SelectedDate = CalendarTime{};
        SelectedDate.Year = static_cast<uint16_t>(year);
        SelectedDate.Month = static_cast<uint16_t>(month);
        SelectedDate.Day = static_cast<uint16_t>(day);
    }

    // Rewrites the profile file in the temporary folder with only this key. StoredMode reads it
    // back through Paths.SettingsPath after the page writes to it.
    void StoreMode(const std::string &mode)
    {
        dir.Write("Stridon2.INI", "[Current]\nReportMode=" + mode + "\n");
    }

    // Read, modify and write the whole month, so earlier Puts into the same month stay. Counts
    // fill consecutive minutes from hour:minute. ASSERT_TRUE inside a void helper ends only Put,
    // not the calling test.
    void Put(int year, int month, int day, int hour, int minute, std::vector<int> counts)
    {
        MonthBuffer buffer;
        archive.ReadMonth(year, month, buffer);
        int m = hour * 60 + minute;
        for (int c : counts)
            buffer.SetCell(day, m++, static_cast<uint16_t>(c));
        ASSERT_TRUE(archive.WriteMonth(year, month, buffer));
    }

    // processEvents lets the events queued by show and resize run, so layout and widths are
    // settled before the checks.
    void Open()
    {
        page = std::make_unique<CReportPage>();
        page->resize(800, 520);
        page->show();
        QCoreApplication::processEvents();
    }

    CReportList &List() { return FindControl<CReportList>(*page, CReportPage::ListId); }
    CCurveChart &Chart() { return FindControl<CCurveChart>(*page, CReportPage::CurveId); }
    QRadioButton &ModeButton(int mode)
    {
        // The three radio ids follow MonthlyId in mode order: 0 month, 1 week, 2 day.
        return FindControl<QRadioButton>(*page, CReportPage::MonthlyId + mode);
    }
    QPushButton &Button(int id) { return FindControl<QPushButton>(*page, id); }

    std::vector<QString> Column(int column)
    {
        std::vector<QString> out;
        for (int row = 0; row < List().GetItemCount(); ++row)
            out.push_back(List().GetItemText(row, column));
        return out;
    }

    void Click(int mode) { QTest::mouseClick(&ModeButton(mode), Qt::LeftButton); }

    // The default of -99 tells a missing key apart from any mode the page writes.
    int StoredMode() const
    {
        return ProfileFile(Paths.SettingsPath).ReadInt("Current", "ReportMode", -99);
    }

    // Images go to the build folder named by STRIDON_BINARY_DIR, for inspection only; nothing
    // checks them.
    void Screenshot(const char *name)
    {
        page->grab().save(QStringLiteral(STRIDON_BINARY_DIR "/") + name);
    }
};

// With mode 0 stored, the month report shows 7 columns and hides and disables the week radio.
// Column 4's heading holds the km text with its %s filled in. Rows alternate Even and Odd from the
// first built row.
TEST_F(PageFixture, OpensWithTheStoredModeAndItsColumns)
{
    Put(2015, 5, 3, 10, 0, {30, 30});
    Put(2015, 5, 9, 10, 0, {30});
    StoreMode("0");
    Open();
    EXPECT_TRUE(ModeButton(0).isChecked());
    EXPECT_EQ(page->ReportMode(), 0);
    EXPECT_FALSE(ModeButton(1).isVisible());
    EXPECT_FALSE(ModeButton(1).isEnabled());
    EXPECT_FALSE(Button(CReportPage::SleepId).isVisible());
    EXPECT_TRUE(List().showGrid());
    ASSERT_EQ(List().GetColumnCount(), 7);
    const QString km = QString::fromStdU16String(GetMessageText(0, 142));
    const QString heading = List().model()->headerData(4, Qt::Horizontal).toString();
    EXPECT_TRUE(heading.contains(km)) << heading.toStdString();
    EXPECT_FALSE(heading.contains("%s"));
    EXPECT_EQ(List().columnWidth(1), 170);
    EXPECT_EQ(Column(1), (std::vector<QString>{"2015/05/03", "2015/05/09"}));
    EXPECT_EQ(List().GetItemBkColor(0, 3), Even);
    EXPECT_EQ(List().GetItemBkColor(1, 6), Odd);
    EXPECT_EQ(List().GetItemTextColor(1, 0), List().palette().color(QPalette::Text));

    // A language or unit change renews the headings.
    Settings.UnitMode = 1;
    page->SettingsChanged();
    const QString mile = QString::fromStdU16String(GetMessageText(0, 138));
    EXPECT_TRUE(List().model()->headerData(5, Qt::Horizontal).toString().contains(mile));
    EXPECT_EQ(List().GetColumnCount(), 7);
}

// Checks all 6 languages with both units (12 heading sets). Each column must hold its heading's
// width plus the header margins on both sides.
TEST_F(PageFixture, EveryColumnHeadingFitsInEveryLanguage)
{
    Open();
    const QFontMetrics metrics(List().horizontalHeader()->font());
    // The header draws its text inside a margin on both sides.
    const int margins = 2 * List().style()->pixelMetric(QStyle::PM_HeaderMargin);
    for (int language = 0; language < 6; ++language) {
        Settings.Language = language;
        for (int unit = 0; unit < 2; ++unit) {
            Settings.UnitMode = unit;
            page->SettingsChanged();
            for (int column = 0; column < List().GetColumnCount(); ++column) {
                const QString heading =
                    List().model()->headerData(column, Qt::Horizontal).toString();
                EXPECT_GE(List().columnWidth(column), metrics.horizontalAdvance(heading) + margins)
                    << language << " " << heading.toStdString();
            }
            // The designed widths stay where the heading is short enough.
            EXPECT_EQ(List().columnWidth(1), 170);
        }
    }
}

// A column is at least as wide as its widest value: a day of full minutes (seven-digit
// calories, eight-digit steps) is shown whole, while a walker's month keeps the widths
// an empty report has.
TEST_F(PageFixture, EveryValueFitsItsColumnAndUsualReportsKeepTheirWidths)
{
    // Widths read from the report of the stored mode before any data is written are the designed
    // widths that usual data must keep.
    StoreMode("0");
    Open();
    std::vector<int> designed;
    for (int column = 0; column < List().GetColumnCount(); ++column)
        designed.push_back(List().columnWidth(column));

    // Every minute of day 3 holds the largest uint16_t: 1440 × 65535 = 94,370,400 steps, an
    // eight-digit day total.
    MonthBuffer fullDay;
    for (int minute = 0; minute < 1440; ++minute)
        fullDay.SetCell(3, minute, 65535);
    const struct {
        const char *name;
        MonthBuffer month;
        bool usual;
    } cases[] = {{"a walker's month", RealisticMonth(31, 7), true},
                 {"a day of full minutes", fullDay, false}};
    // What a cell needs: its text within the item's margins, and the grid line.
    const QFontMetrics metrics(List().font());
    // One focus-frame margin plus one pixel on each side, and one pixel of grid. For example, a
    // margin metric of 2 gives 2 × 3 + 1 = 7 pixels.
    const int margins = 2 * (List().style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1) + 1;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case replaces May 2015 and DataChanged rebuilds the report from it.
        ASSERT_TRUE(archive.WriteMonth(2015, 5, c.month));
        page->DataChanged();
        ASSERT_GT(List().GetItemCount(), 0);
        std::vector<int> widths;
        for (int column = 0; column < List().GetColumnCount(); ++column) {
            widths.push_back(List().columnWidth(column));
            for (int row = 0; row < List().GetItemCount(); ++row) {
                const QString text = List().GetItemText(row, column);
                EXPECT_GE(List().columnWidth(column), metrics.horizontalAdvance(text) + margins)
                    << "column " << column << " cuts \"" << text.toStdString() << '"';
            }
        }
        if (c.usual) {
            EXPECT_EQ(widths, designed);
        }
    }
}

// Mode 7 is outside radios 0 to 2. The page still builds the day report, and a rebuild keeps that
// report rather than falling back to a radio's mode.
TEST_F(PageFixture, AModeOutsideTheGroupBuildsADayReportWithNoRadioChecked)
{
    Put(2015, 5, 3, 10, 0, {30, 30});
    StoreMode("7");
    Open();
    for (int mode : {0, 1, 2})
        EXPECT_FALSE(ModeButton(mode).isChecked()) << mode;
    EXPECT_EQ(Column(1), (std::vector<QString>{"2015/05/03 10:00 ~ 10:01"}));
    page->DataChanged();
    EXPECT_EQ(Column(1), (std::vector<QString>{"2015/05/03 10:00 ~ 10:01"}));
    // A screen reader names the report shown.
    const std::string day = QString::fromStdU16String(GetMessageText(0, 4)).toStdString();
    EXPECT_EQ(Chart().accessibleName().toStdString(), day);
    EXPECT_EQ(List().accessibleName().toStdString(), day);
}

// BuildCount counts report builds. Clicking month while month is shown costs nothing, but day is
// rebuilt on every click. Six builds are expected by the end: open, day, day again, month, date
// pick, data change.
TEST_F(PageFixture, RadioClicksStoreTheModeAndTheCacheSparesOnlyTheMonthReport)
{
    Put(2015, 5, 3, 10, 0, {30});
    Open(); // no stored mode: month report
    EXPECT_EQ(page->BuildCount(), 1);
    Click(0);
    EXPECT_EQ(page->BuildCount(), 1); // the same month report is not built again
    EXPECT_EQ(StoredMode(), 0);
    Click(2);
    EXPECT_EQ(page->BuildCount(), 2);
    EXPECT_EQ(StoredMode(), 2);
    Click(2);
    EXPECT_EQ(page->BuildCount(), 3); // the day report always is
    Click(0);
    EXPECT_EQ(page->BuildCount(), 4);

    // A date pick and a change of the data always rebuild, also in the same month.
    Put(2015, 5, 20, 6, 0, {12});
    SelectDate(2015, 5, 20);
    page->DateSelected();
    EXPECT_EQ(page->BuildCount(), 5);
    EXPECT_EQ(Column(1), (std::vector<QString>{"2015/05/03", "2015/05/20"}));
    Put(2015, 5, 21, 6, 0, {13});
    page->DataChanged();
    EXPECT_EQ(page->BuildCount(), 6);
    EXPECT_EQ(Column(1), (std::vector<QString>{"2015/05/03", "2015/05/20", "2015/05/21"}));
}

// DataChanged and DateSelected on a page never shown build nothing. show() then builds once, so
// the 4 May minute written in between appears.
TEST_F(PageFixture, AHiddenPageBuildsItsReportOnlyWhenShown)
{
    Put(2015, 5, 3, 10, 0, {30});
    page = std::make_unique<CReportPage>();
    page->resize(800, 520);
    page->DataChanged();
    page->DateSelected();
    EXPECT_EQ(page->BuildCount(), 0);
    EXPECT_EQ(List().GetItemCount(), 0);

    // Shown, it builds once, from what the archive holds by then.
    Put(2015, 5, 4, 10, 0, {40});
    page->show();
    EXPECT_EQ(page->BuildCount(), 1);
    EXPECT_EQ(Column(1), (std::vector<QString>{"2015/05/03", "2015/05/04"}));

    // Hidden again, a change waits for the next showing.
    page->hide();
    Put(2015, 5, 5, 10, 0, {50});
    page->DataChanged();
    EXPECT_EQ(page->BuildCount(), 1);
    page->show();
    EXPECT_EQ(page->BuildCount(), 2);
    EXPECT_EQ(Column(1), (std::vector<QString>{"2015/05/03", "2015/05/04", "2015/05/05"}));
}

// Month rows delete a whole day. The question names the 1-based position ("Item-2" for selected
// row 1), offers Yes/No with No as default, and a No leaves the list unchanged. After Yes, minutes
// 0 and 1439 of 4 May are cleared while days 3 and 5 keep their steps.
TEST_F(PageFixture, DeletingAMonthRowAsksAndClearsTheWholeDay)
{
    Put(2015, 5, 3, 10, 0, {30, 30});
    Put(2015, 5, 4, 0, 0, {1});
    Put(2015, 5, 4, 23, 59, {2});
    Put(2015, 5, 5, 8, 0, {3});
    Open();
    ASSERT_EQ(List().GetItemCount(), 3);

    page->DeleteSelected(); // nothing selected: nothing asked
    EXPECT_TRUE(DialogService::Log().empty());

    List().selectRow(1);
    DialogService::PreAnswer(Answer::No);
    page->DeleteSelected();
    EXPECT_EQ(List().GetItemCount(), 3);
    ASSERT_EQ(DialogService::Log().size(), 1u);
    const DialogRequest asked = DialogService::Log()[0];
    EXPECT_EQ(asked.Text, u"Item-2, " + GetMessageText(0, 80));
    EXPECT_EQ(asked.Style & MessageButtonMask, MessageYesNo);
    EXPECT_TRUE(asked.Style & MessageTopMost);
    EXPECT_TRUE(asked.Style & MessageDefaultSecond); // Enter keeps the steps

    List().selectRow(1);
    DialogService::PreAnswer(Answer::Yes);
    QTest::mouseClick(&Button(CReportPage::DeleteId), Qt::LeftButton);
    EXPECT_EQ(Column(1), (std::vector<QString>{"2015/05/03", "2015/05/05"}));
    MonthBuffer stored;
    ASSERT_TRUE(archive.ReadMonth(2015, 5, stored));
    EXPECT_EQ(stored.Cell(4, 0), 0);
    EXPECT_EQ(stored.Cell(4, 1439), 0);
    EXPECT_EQ(stored.Cell(3, 0 + 600), 30);
    EXPECT_EQ(stored.Cell(5, 480), 3);
}

// Minutes 599 to 604 receive 0, 7, 8, 9, 0, 4. The zeros split them into the periods 10:00–10:02
// and 10:04–10:04. With AutoConfirm set, the first period's minutes 600 to 602 are cleared with no
// question, and minute 604 keeps its 4.
TEST_F(PageFixture, DeletingAPeriodRowClearsItsMinutesWithoutAskingWhenAutoConfirmed)
{
    Settings.AutoConfirm = 1;
    StoreMode("2");
    Put(2015, 5, 3, 9, 59, {0, 7, 8, 9, 0, 4});
    Open();
    ASSERT_EQ(Column(1),
              (std::vector<QString>{"2015/05/03 10:00 ~ 10:02", "2015/05/03 10:04 ~ 10:04"}));
    List().selectRow(0);
    page->DeleteSelected();
    EXPECT_TRUE(DialogService::Log().empty());
    EXPECT_EQ(Column(1), (std::vector<QString>{"2015/05/03 10:04 ~ 10:04"}));
    MonthBuffer stored;
    archive.ReadMonth(2015, 5, stored);
    EXPECT_EQ(stored.Cell(3, 600), 0);
    EXPECT_EQ(stored.Cell(3, 602), 0);
    EXPECT_EQ(stored.Cell(3, 604), 4);
}

// The week runs from Sunday 28 December 2014 to Saturday 3 January 2015. Each row's minutes are
// cleared in the month file of its own date: minute 420 of 2 January, then minutes 1438 and 1439
// of 31 December.
TEST_F(PageFixture, AWeekRowIsDeletedFromItsOwnMonthFile)
{
    Settings.AutoConfirm = 1;
    StoreMode("1");
    SelectDate(2015, 1, 1); // the week of Sunday 28 December 2014
    Put(2014, 12, 31, 23, 58, {6, 6});
    Put(2015, 1, 2, 7, 0, {8});
    Open();
    ASSERT_EQ(Column(1),
              (std::vector<QString>{"2014/12/31 23:58 ~ 23:59", "2015/01/02 07:00 ~ 07:00"}));
    List().selectRow(1);
    page->DeleteSelected();
    EXPECT_EQ(Column(1), (std::vector<QString>{"2014/12/31 23:58 ~ 23:59"}));
    MonthBuffer january;
    archive.ReadMonth(2015, 1, january);
    EXPECT_EQ(january.Cell(2, 420), 0);
    List().selectRow(0);
    page->DeleteSelected();
    EXPECT_EQ(List().GetItemCount(), 0);
    MonthBuffer december;
    archive.ReadMonth(2014, 12, december);
    EXPECT_EQ(december.Cell(31, 1438), 0);
    EXPECT_EQ(december.Cell(31, 1439), 0);
}

// The texts have an end before the start, day 40, no date at all, and minute 24:00. For each one,
// the month file's bytes and the list stay as before.
TEST_F(PageFixture, ARowTextWithoutAValidRangeDeletesNothing)
{
    Settings.AutoConfirm = 1;
    StoreMode("2");
    Put(2015, 5, 3, 10, 0, {5, 5});
    Open();
    const std::string before = TempDir::Read(archive.MonthPath(2015, 5));
    for (const char *text : {"2015/05/03 10:01 ~ 10:00", "2015/05/40 10:00 ~ 10:01", "hello",
                             "2015/05/03 10:00 ~ 24:00"}) {
        List().SetItemText(0, 1, text);
        List().selectRow(0);
        page->DeleteSelected();
        EXPECT_EQ(TempDir::Read(archive.MonthPath(2015, 5)), before) << text;
        EXPECT_EQ(Column(1), (std::vector<QString>{"2015/05/03 10:00 ~ 10:01"})) << text;
    }
}

// Three month rows are built for days 1, 2 and 3. Colours are set per built row, so they move with
// the rows through every sort.
TEST_F(PageFixture, AfterASortColoursKeepTheirRowsAndTheQuestionNamesTheNewPosition)
{
    Put(2015, 5, 1, 10, 0, {90});
    Put(2015, 5, 2, 10, 0, {10});
    Put(2015, 5, 3, 10, 0, {50});
    Open();
    List().SortByColumn(3); // steps per second: "1.50   " ... as numbers
    List().SortByColumn(1); // dates: text order, ascending
    List().SortByColumn(1); // descending
    EXPECT_EQ(Column(1), (std::vector<QString>{"2015/05/03", "2015/05/02", "2015/05/01"}));
    EXPECT_EQ(List().GetItemBkColor(0, 0), Even); // built first of the even positions
    EXPECT_EQ(List().GetItemBkColor(1, 0), Odd);
    EXPECT_EQ(List().GetItemBkColor(2, 0), Even);
    List().SortByColumn(0); // row numbers as numbers
    EXPECT_EQ(Column(0), (std::vector<QString>{"   1", "   2", "   3"}));
    List().SortByColumn(0);
    EXPECT_EQ(Column(1), (std::vector<QString>{"2015/05/03", "2015/05/02", "2015/05/01"}));
    EXPECT_EQ(List().GetItemBkColor(0, 2), Even);
    EXPECT_EQ(List().GetItemBkColor(1, 2), Odd);

    // After the second sort on column 0, which is descending, position 2 holds the row numbered "
    // 1". The question names its display position, Item-3, and the rebuilt list is back in date
    // order.
    List().selectRow(2); // 2015/05/01, built as row 1
    DialogService::PreAnswer(Answer::Yes);
    page->DeleteSelected();
    ASSERT_EQ(DialogService::Log().size(), 1u);
    EXPECT_EQ(DialogService::Log()[0].Text.substr(0, 7), u"Item-3,");
    EXPECT_EQ(Column(1), (std::vector<QString>{"2015/05/02", "2015/05/03"}));
}

// While the question is open other work runs (a device plugged in is collected, the page
// is told and rebuilds its list): the range deleted is the one of the row asked about.
TEST_F(PageFixture, TheDeleteTakesTheRowAskedAboutWhenTheListIsRebuiltDuringTheQuestion)
{
    struct Case {
        const char *what;
        bool sortFirst; // the user sorted the list; the rebuild brings back the built order
        std::vector<int> earlier; // steps collected meanwhile at 08:00
    };
    const Case cases[] = {
        {"an earlier period arrives", false, {40}},
        {"a sorted list is rebuilt", true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty archive and a new page, so the earlier case's deletion
        // and data don't carry over.
        std::filesystem::remove_all(archive.Folder());
        StoreMode("2");
        Put(2015, 5, 3, 10, 0, {30});
        Put(2015, 5, 3, 12, 0, {20, 20});
        Open();
        if (c.sortFirst) {
            List().SortByColumn(1);
            List().SortByColumn(1); // descending: 12:00 first
        }
        // Unsorted, the 12:00 period is the second row. Sorted descending, it is the first.
        const int asked = c.sortFirst ? 0 : 1;
        ASSERT_EQ(List().GetItemText(asked, 1), QStringLiteral("2015/05/03 12:00 ~ 12:01"));
        List().selectRow(asked);
        DialogService::SetUnattended(false);
        // The handler runs while the question is open. It adds an 08:00 period, which moves the
        // 12:00 row to index 2, or rebuilds a sorted list back into built order, and then answers
        // Yes. Only minutes 720 and 721 may be cleared.
        DialogService::Install([&](const DialogRequest &) {
            if (!c.earlier.empty())
                Put(2015, 5, 3, 8, 0, c.earlier);
            page->DataChanged();
            return DialogAnswer{Answer::Yes, {}};
        });
        page->DeleteSelected();
        DialogService::Install(nullptr);
        DialogService::SetUnattended(true);

        MonthBuffer stored;
        ASSERT_TRUE(archive.ReadMonth(2015, 5, stored));
        EXPECT_EQ(stored.Cell(3, 12 * 60), 0);
        EXPECT_EQ(stored.Cell(3, 12 * 60 + 1), 0);
        EXPECT_EQ(stored.Cell(3, 10 * 60), 30);
        if (!c.earlier.empty()) {
            EXPECT_EQ(stored.Cell(3, 8 * 60), 40);
        }
        // The page is destroyed before the next case removes the archive and opens a new one.
        page.reset();
    }
}

// DisplayMode 1 draws bars rather than a curve. Thirty minutes of 100 give a largest moving-hour
// sum of 3000.
TEST_F(PageFixture, MinuteDevicesDrawBarsDownToZero)
{
    Device.DisplayMode = 1;
    StoreMode("2");
    std::vector<int> counts(30, 100);
    Put(2015, 5, 3, 12, 0, counts); // 3000 steps from 12:00 to 12:29
    Open();
    CCurveChart &chart = Chart();
    const QImage plot = chart.PlotLayer();
    const QRect frame = chart.PlotRect();
    // Left axis at the ceiling of the largest moving-hour sum (3000 -> 4000).
    EXPECT_EQ(chart.YPixel(4000), frame.top());
    // The bar of minute 12:15 (window 11:45..12:44 holds all 3000 steps) is solid from its
    // top to just above the bottom line.
    const int x = chart.XPixel(12.25);
    const int top = chart.YPixel(3000);
    for (int y = top; y < frame.bottom(); ++y)
        ASSERT_EQ(plot.pixelColor(x, y), Line) << y;
    // The pixel just above the bar's top is background, so the bar ends exactly at 3000.
    EXPECT_EQ(plot.pixelColor(x, top - 1), Background);
    // Far from any steps there are no bars at all.
    EXPECT_EQ(plot.pixelColor(chart.XPixel(3.0), frame.bottom() - 1), Background);
    Screenshot("report-day-bars.png");

    // The month report of the same device: one bar per hour sum.
    Click(0);
    const QImage month = chart.PlotLayer();
    // On the month chart the x axis is in days. Day 3 at noon is 3.5, where the 12:00 hour sum of
    // 3000 reaches past 2000. At day 2.5 there are no steps, so that pixel is background.
    const int hourBar = chart.XPixel(3 + 12.0 / 24);
    EXPECT_EQ(month.pixelColor(hourBar, chart.YPixel(2000)), Line);
    EXPECT_EQ(month.pixelColor(chart.XPixel(2.5), chart.YPixel(2000)), Background);
}

TEST_F(PageFixture, AResizedPageDrawsItsCurveAgainAtTheNewSize)
{
    StoreMode("2");
    Put(2015, 5, 3, 12, 0, {80, 80, 80});
    Open();
    // Counts the pixels of the line colour in the plot layer's column at 12:00. The curve is found
    // if any exist.
    auto lineAtNoon = [this] {
        const CCurveChart &chart = Chart();
        const QImage plot = chart.PlotLayer();
        int found = 0;
        for (int y = 0; y < plot.height(); ++y)
            found += plot.pixelColor(chart.XPixel(12.0), y) == Line ? 1 : 0;
        return found;
    };
    ASSERT_GT(lineAtNoon(), 0);
    page->resize(1000, 640);
    QCoreApplication::processEvents();
    const CCurveChart &chart = Chart();
    // After the resize, the plot layer is redrawn at the chart's new contents size. The axis still
    // tops at 240, the 3 × 80 steps of the busiest hour.
    EXPECT_EQ(chart.PlotLayer().size(), chart.contentsRect().size());
    EXPECT_GT(chart.width(), 900);
    EXPECT_GT(lineAtNoon(), 0);
    EXPECT_EQ(chart.YPixel(240), chart.PlotRect().top()); // left axis still 0 to 240
}

TEST_F(PageFixture, ScreenshotsOfTheThreeReports)
{
    // May and June get generated months with seeds 5 and 6, so the screenshots are repeatable.
    for (int month : {5, 6}) {
        ASSERT_TRUE(archive.WriteMonth(
            2015, month, RealisticMonth(month == 5 ? 31 : 30, static_cast<uint32_t>(month))));
    }
    SelectDate(2015, 6, 3);
    StoreMode("0");
    Open();
    ASSERT_GT(List().GetItemCount(), 20);
    // The curve stays inside the frame: nothing of the line colour above the plot top.
    auto curveAboveFrame = [this] {
        const CCurveChart &chart = Chart();
        const QImage plot = chart.PlotLayer();
        for (int y = 0; y < chart.PlotRect().top(); ++y)
            for (int x = 0; x < plot.width(); ++x)
                if (plot.pixelColor(x, y) == Line)
                    return true;
        return false;
    };
    EXPECT_FALSE(curveAboveFrame());
    Screenshot("report-month.png");

    StoreMode("1");
    page.reset();
    Open();
    ASSERT_EQ(page->ReportMode(), 1);
    // Selected Wednesday 3 June 2015 falls in the week from Sunday 31 May to Saturday 6 June, so
    // the first and last rows start with these dates.
    EXPECT_EQ(List().GetItemText(0, 1).left(10), "2015/05/31");
    EXPECT_EQ(List().GetItemText(List().GetItemCount() - 1, 1).left(10), "2015/06/06");
    EXPECT_FALSE(curveAboveFrame());
    Screenshot("report-week.png");

    Click(2);
    EXPECT_EQ(List().GetItemText(0, 1).left(10), "2015/06/03");
    EXPECT_FALSE(curveAboveFrame());
    Screenshot("report-day.png");
}

} // namespace
