// The totals page, driven through its controls as a user drives them.
#include "ui/pages/CTotalsPage.h"

#include "app/AddedTexts.h"
#include "app/DialogService.h"
#include "app/MessageCatalogue.h"
#include "app/ProfileFile.h"
#include "app/ShellHooks.h"
#include "app/WorkPaths.h"
#include "archive/MonthBuffer.h"
#include "archive/StepArchive.h"
#include "platform/FileIo.h"
#include "platform/FolderListing.h"
#include "state/SettingsValues.h"
#include "state/SummaryMissions.h"
#include "support/ProgramStateGuard.h"
#include "support/TempDir.h"
#include "ui/CMainDlg.h"
#include "ui/CPageTabCtrl.h"
#include "ui/MainWindowControls.h"
#include "ui/controls/CColorLabel.h"
#include "ui/pages/CProfilePage.h"
#include "ui/report/CReportList.h"
#include "ui/report/CReportPage.h"
#include "ui/report/ReportPageControls.h"

#include <QAccessible>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

// Failures show texts as text.
static void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace
{

// Looks up message text number index in the catalogue for the given language and converts it to a
// QString, so it can be compared with the page's labels.
QString Text(int language, int index)
{
    return QString::fromStdU16String(GetMessageText(language, index));
}

// The settings file on disk before any reset. The hand-written comment line and the Advance and
// Mission sections must survive a reset byte for byte.
constexpr char StoredFile[] = "; written by hand\n"
                              "[Advance]\n"
                              "AutoConfirm=0\n"
                              "[Summary]\n"
                              "TotalSteps=10000\n"
                              "TotalPeriod=90\n"
                              "[Mission]\n"
                              "A_CurSteps=500\n";

// The same file after a reset. It differs from StoredFile only in the two Summary counters, so the
// reset rewrites those keys and leaves every other line alone.
constexpr char ClearedFile[] = "; written by hand\n"
                               "[Advance]\n"
                               "AutoConfirm=0\n"
                               "[Summary]\n"
                               "TotalSteps=0\n"
                               "TotalPeriod=0\n"
                               "[Mission]\n"
                               "A_CurSteps=500\n";

// Each test gets a fresh temporary folder and work paths. The program state is set to 10000 steps
// over 90 minutes with a 70 cm step, and the hook collects every status-line text the page posts.
struct TotalsPage : ::testing::Test {
    TempDir dir;
    std::unique_ptr<CTotalsPage> page;
    ProgramStateGuard guard;
    std::vector<std::u16string> statusLine;

    // The status line shows one text "month files not deleted", naming these in order.
    void ExpectMonthFilesNotDeleted(const QStringList &named) const
    {
        // Exactly one status text is expected, so a second or missing report fails here before the
        // text is compared.
        ASSERT_EQ(statusLine.size(), 1u);
        const QString shown = QString::fromStdU16String(statusLine[0]);
        const QString form =
            QString::fromStdU16String(GetAddedText(0, AddedText::MonthFilesNotDeleted));
        // The expected text is the added-text form with its single placeholder filled by the names
        // joined with ", ", for example "Pasu201505.BIN, Pasu201506.BIN".
        EXPECT_EQ(shown.toStdString(), form.arg(named.join(QStringLiteral(", "))).toStdString());
    }

    TotalsPage()
    {
        // The paths and values are globals read by the page. Setting them before Open is what the
        // page shows; the guard member is there to put them back after the test.
        Paths = MakeWorkPaths(dir.Path());
        Settings = SettingsValues{};
        Settings.StepSize = 70;
        Settings.Weight = 0;
        Summary = SummaryMissions{};
        Summary.TotalSteps = 10000;
        Summary.TotalPeriod = 90;
        Summary.Missions[0].CurSteps = 500;
        // The settings file starts as StoredFile, so tests can compare it after showing or
        // resetting the page.
        dir.Write("Stridon2.INI", StoredFile);
        DialogService::Reset();
        // The hook captures this fixture, so status texts land in statusLine only while the
        // fixture lives.
        ShellHooks::Install(&ShellHooks::StatusLine,
                            [this](std::u16string_view text) { statusLine.emplace_back(text); });
    }
    // Members are destroyed in reverse order, which would leave page for after guard. Resetting it
    // here destroys the page before statusLine, guard and dir go.
    ~TotalsPage() override { page.reset(); }

    // Each call makes a new page, destroying the previous one, so it reads the current Summary and
    // Settings afresh. processEvents lets the show and layout settle before labels are read.
    void Open()
    {
        page = std::make_unique<CTotalsPage>();
        page->resize(793, 500);
        page->show();
        QApplication::processEvents();
    }
    QString Label(int id)
    {
        // Controls are found by an object name equal to their number: 1286 to 1289 name the rows,
        // 1290 to 1293 hold steps, distance, period and calories.
        auto *label = page->findChild<CColorLabel *>(QString::number(id));
        EXPECT_NE(label, nullptr) << id;
        // A missing label is reported with its id, and an empty text is returned so the test goes
        // on instead of crashing.
        return label ? label->text() : QString();
    }
    QPushButton *ResetButton() { return page->findChild<QPushButton *>(QStringLiteral("1310")); }
    std::string SettingsFile() const { return TempDir::Read(Paths.SettingsPath); }

    // Two month files, a fetch log and files of the user's beside the month files.
    void WriteArchive()
    {
        // The archive holds month files for May and June 2015, named Data/Pasu201505.BIN and
        // Data/Pasu201506.BIN. The .bak file and the folder named like a month file check that the
        // reset deletes only exact month-file names.
        MonthBuffer month;
        month.SetCell(3, 600, 42);
        StepArchive archive(dir.Path());
        ASSERT_TRUE(archive.WriteMonth(2015, 5, month));
        ASSERT_TRUE(archive.WriteMonth(2015, 6, month));
        dir.Write("Stridon2.LOG", "a fetch log\n");
        dir.Write("Data/notes.txt", "mine");
        dir.Write("Data/Pasu201505.BIN.bak", "mine too");
        std::filesystem::create_directories(dir / "Data/Pasu209912.BIN");
    }
    bool Exists(const char *name) const { return std::filesystem::exists(dir / name); }
};

TEST_F(TotalsPage, ShowsTheTotalsInTheUnitsAndLanguage)
{
    struct Case {
        int steps, minutes, stepSize, weight, unitMode, language;
        const char *distance;
        const char16_t *period;
        const char *calories;
    };
    // Distance is steps times step size in centimetres: 10000 x 70 = 700000 cm, shown as 7.000 Km.
    // In miles it is 7 / 1.6 = 4.375. Values are right-aligned to nine characters with three
    // decimals. The period 90 minutes splits into 0 days, 1 hour and 30 minutes, and 1440 minutes
    // into exactly 1 day.
    const Case cases[] = {
        {10000, 90, 70, 0, 0, 0, "    7.000 Km", u"0 Days 1 Hours 30 Mintues", "    0.000 KCal"},
        {10000, 90, 70, 0, 1, 0, "    4.375 Miles", u"0 Days 1 Hours 30 Mintues", "    0.000 KCal"},
        {0, 1440, 70, 70000, 0, 0, "    0.000 Km", u"1 Days 0 Hours 0 Mintues", "    0.000 KCal"},
        // 900000 cm in 60 minutes is 9 km/h: 70000 x 0.1797 x 60 x 9 / 12 x 0.001.
        {12000, 60, 75, 70000, 0, 3, "    9.000 Km", u"0 Tage 1 Stunden 0 Minuten",
         "  566.055 KCal"},
        {10000, 90, 70, 0, 1, 2, "    4.375 Miles", u"0 天 1 小时 30 分钟", "    0.000 KCal"},
        {10000, 90, 70, 0, 0, 4, "    7.000 Km", u"0 jours 1 heures 30 minutes", "    0.000 KCal"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.steps << " steps, language " << c.language);
        Summary.TotalSteps = c.steps;
        Summary.TotalPeriod = c.minutes;
        Settings.StepSize = c.stepSize;
        Settings.Weight = c.weight;
        Settings.UnitMode = c.unitMode;
        Settings.Language = c.language;
        Open();
        EXPECT_EQ(Label(1290), QString::number(c.steps));
        EXPECT_EQ(Label(1291), QString::fromUtf8(c.distance));
        EXPECT_EQ(Label(1292), QString::fromStdU16String(c.period));
        EXPECT_EQ(Label(1293), QString::fromUtf8(c.calories));
        // Message numbers 34 to 37 name the four rows in the same order as labels 1286 to 1289 and
        // the values in 1290 to 1293.
        const int names[] = {34, 35, 36, 37};
        for (int row = 0; row < 4; ++row) {
            const QString name = Text(c.language, names[row]);
            // The colon as each language writes it after a label.
            const char16_t *colons[] = {u":", u"\uFF1A", u"\uFF1A", u":", u"\u00A0:", u":"};
            EXPECT_EQ(Label(1286 + row), name + QString::fromStdU16String(colons[c.language]));
            EXPECT_EQ(page->findChild<QWidget *>(QString::number(1286 + row))->accessibleName(),
                      name);
            // A screen reader hears the value itself, with the name of its row.
            QAccessibleInterface *value = QAccessible::queryAccessibleInterface(
                page->findChild<QWidget *>(QString::number(1290 + row)));
            ASSERT_NE(value, nullptr);
            // The accessible name is the value without its alignment padding, for example "7.000
            // Km" rather than "    7.000 Km".
            EXPECT_EQ(value->text(QAccessible::Name), Label(1290 + row).trimmed());
            EXPECT_EQ(value->text(QAccessible::Description), name);
        }
        EXPECT_EQ(ResetButton()->text(), Text(c.language, 50));
        EXPECT_EQ(ResetButton()->accessibleName(), Text(c.language, 50));
    }
    EXPECT_EQ(SettingsFile(), StoredFile); // showing writes nothing
}

TEST_F(TotalsPage, ACollectionOrASettingShowsAnew)
{
    Open();
    EXPECT_EQ(Label(1290), "10000");
    Summary.TotalSteps = 12500;
    Summary.TotalPeriod = 1500;
    // DataChanged re-reads Summary. 12500 x 70 = 875000 cm gives 8.750 Km, and 1500 minutes is 25
    // hours, or 1 day 1 hour 0 minutes.
    page->DataChanged();
    EXPECT_EQ(Label(1290), "12500");
    EXPECT_EQ(Label(1291), "    8.750 Km");
    EXPECT_EQ(Label(1292), "1 Days 1 Hours 0 Mintues");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(page->findChild<QWidget *>("1290"))
                  ->text(QAccessible::Name),
              "12500");
    Settings.UnitMode = 1;
    Settings.Language = 3;
    // SettingsChanged re-reads units and language: 8.75 / 1.6 = 5.46875 shows as 5.469 Miles, and
    // the texts switch to language 3.
    page->SettingsChanged();
    EXPECT_EQ(Label(1291), "    5.469 Miles");
    EXPECT_EQ(Label(1292), "1 Tage 1 Stunden 0 Minuten");
    EXPECT_EQ(Label(1286), Text(3, 34) + ":");
}

TEST_F(TotalsPage, ResetAsksAndClearsOnlyWhatItOwns)
{
    struct Case {
        const char *what;
        bool autoConfirm;
        std::optional<Answer> answer; // the answer to the question; none when not asked
        bool cleared;
    };
    // With AutoConfirm off, only a Yes answer clears. With AutoConfirm on, no question is asked at
    // all and the reset clears straight away.
    const Case cases[] = {
        {"yes", false, Answer::Yes, true},
        {"no", false, Answer::No, false},
        {"closed", false, Answer::Closed, false},
        {"auto-confirmed", true, std::nullopt, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case restores the counters, the settings file and the archive, since an earlier
        // case may have cleared them. The dialog log and any queued answer are reset too.
        Summary.TotalSteps = 10000;
        Summary.TotalPeriod = 90;
        Settings.AutoConfirm = c.autoConfirm ? 1 : 0;
        dir.Write("Stridon2.INI", StoredFile);
        WriteArchive();
        DialogService::Reset();
        if (c.answer)
            DialogService::PreAnswer(*c.answer);
        Open();
        QTest::mouseClick(ResetButton(), Qt::LeftButton);

        const auto asked = DialogService::Log();
        if (c.answer) {
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].Kind, DialogKind::Message);
            EXPECT_EQ(asked[0].Text, GetMessageText(Settings.Language, 51));
            EXPECT_EQ(asked[0].Title, GetMessageText(Settings.Language, 52));
            // A yes/no question with the question icon, whose second button is the default.
            EXPECT_EQ(asked[0].Style, MessageYesNo | MessageIconQuestion | MessageDefaultSecond);
        } else {
            EXPECT_TRUE(asked.empty());
        }
        EXPECT_EQ(Summary.TotalSteps, c.cleared ? 0 : 10000);
        EXPECT_EQ(Summary.TotalPeriod, c.cleared ? 0 : 90);
        EXPECT_EQ(Label(1290), c.cleared ? "0" : "10000");
        EXPECT_EQ(Label(1292),
                  c.cleared ? "0 Days 0 Hours 0 Mintues" : "0 Days 1 Hours 30 Mintues");
        // Clearing rewrites the settings file to ClearedFile and deletes the fetch log and both
        // month files. A refused or closed question leaves all of them as they were.
        EXPECT_EQ(SettingsFile(), c.cleared ? ClearedFile : StoredFile);
        EXPECT_EQ(Exists("Stridon2.LOG"), !c.cleared);
        EXPECT_EQ(Exists("Data/Pasu201505.BIN"), !c.cleared);
        EXPECT_EQ(Exists("Data/Pasu201506.BIN"), !c.cleared);
        // The user's own files, and a folder that only looks like a month file, stay.
        EXPECT_TRUE(Exists("Data/notes.txt"));
        EXPECT_TRUE(Exists("Data/Pasu201505.BIN.bak"));
        EXPECT_TRUE(Exists("Data/Pasu209912.BIN"));
        // The missions and the profile are not touched.
        EXPECT_EQ(Summary.Missions[0].CurSteps, 500);
        EXPECT_EQ(Settings.StepSize, 70);
        // A reset that deletes everything it owns posts nothing on the status line.
        EXPECT_TRUE(statusLine.empty());
    }
}

TEST_F(TotalsPage, MonthFilesThatStayAreReportedOnTheStatusLineInNameOrder)
{
    Settings.AutoConfirm = 1;
    WriteArchive();
    // More months, written out of order: the folder lists them in an order of its own.
    const StepArchive archive(dir.Path());
    MonthBuffer month;
    month.SetCell(1, 60, 7);
    // Each number splits into year and month, for example 201604 gives 2016 and 4. With the two
    // months from WriteArchive, nine month files exist.
    for (const int yearMonth : {201604, 201412, 201601, 201511, 201507, 201603, 201509})
        ASSERT_TRUE(archive.WriteMonth(yearMonth / 100, yearMonth % 100, month));
    Open();
    // The journal is written, flushed and put in place, the counters and the fetch log
    // go; every month file stays.
    FileIo::FailAfter(6, true);
    // The faults are cleared right after the click, so the checks below read the disk normally.
    QTest::mouseClick(ResetButton(), Qt::LeftButton);
    FileIo::ClearFaults();
    EXPECT_EQ(SettingsFile(), ClearedFile);
    EXPECT_FALSE(Exists("Stridon2.LOG"));
    ASSERT_TRUE(Exists("Data/Pasu201505.BIN"));
    ASSERT_TRUE(Exists("Data/Pasu201506.BIN"));
    // The names are expected sorted, even though they were written and listed in another order.
    ExpectMonthFilesNotDeleted({"Pasu201412.BIN", "Pasu201505.BIN", "Pasu201506.BIN",
                                "Pasu201507.BIN", "Pasu201509.BIN", "Pasu201511.BIN",
                                "Pasu201601.BIN", "Pasu201603.BIN", "Pasu201604.BIN"});
}

TEST_F(TotalsPage, AnArchiveFolderThatCannotBeReadIsReportedOnTheStatusLine)
{
    Settings.AutoConfirm = 1;
    WriteArchive();
    Open();
    // The counters are cleared, but the month files cannot be listed: none is deleted,
    // and none may be taken for gone.
    FolderListing::FailAfter(0, true);
    QTest::mouseClick(ResetButton(), Qt::LeftButton);
    FolderListing::ClearFaults();
    EXPECT_EQ(SettingsFile(), ClearedFile);
    ASSERT_TRUE(Exists("Data/Pasu201505.BIN"));
    ASSERT_TRUE(Exists("Data/Pasu201506.BIN"));
    ExpectMonthFilesNotDeleted({QString::fromStdString((dir / "Data").string())});
}

// In the whole window: the real pages are in their tabs, a reset empties the report,
// and a profile saved on its page shows on the totals page at once.
struct TotalsInWindow : TotalsPage {
    // The profile is written into the settings file before the window is made. Its step size of 70
    // gives 7.000 Km, and AutoConfirm 1 lets the reset run without a question.
    TotalsInWindow()
    {
        ProfileFile profile(Paths.SettingsPath);
        profile.WriteString("Personal", "Height", "175");
        profile.WriteString("Personal", "Weight_g", "70000");
        profile.WriteString("Personal", "StepSize", "70");
        profile.WriteString("Advance", "AutoConfirm", "1");
    }
};

TEST_F(TotalsInWindow, ResetEmptiesTheReportAndTheProfileFeedsTheTotals)
{
    // A month file for today's month gives the report exactly one item before the reset.
    const QDate today = QDate::currentDate();
    MonthBuffer month;
    month.SetCell(today.day(), 600, 80);
    ASSERT_TRUE(StepArchive(dir.Path()).WriteMonth(today.year(), today.month(), month));
    CMainDlg window;
    window.show();
    CPageTabCtrl *tabs = &TabHost(window);
    ASSERT_NE(qobject_cast<CTotalsPage *>(tabs->Page(CPageTabCtrl::TotalsPage)), nullptr);
    auto *report = qobject_cast<CReportPage *>(tabs->Page(CPageTabCtrl::ReportPage));
    auto *profile = qobject_cast<CProfilePage *>(tabs->Page(CPageTabCtrl::ProfilePage));
    ASSERT_NE(report, nullptr);
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(ReportList(*report).GetItemCount(), 1);

    tabs->SelectPage(CPageTabCtrl::TotalsPage);
    CBitmapPage *totals = tabs->Page(CPageTabCtrl::TotalsPage);
    auto *distance = totals->findChild<CColorLabel *>(QStringLiteral("1291"));
    EXPECT_EQ(distance->text(), "    7.000 Km");
    // The click runs the reset on the page the window made, which deletes today's month file.
    QTest::mouseClick(totals->findChild<QPushButton *>(QStringLiteral("1310")), Qt::LeftButton);
    EXPECT_FALSE(
        std::filesystem::exists(StepArchive(dir.Path()).MonthPath(today.year(), today.month())));
    tabs->SelectPage(CPageTabCtrl::ReportPage);
    // The report is re-shown after selecting its tab and processing events, and it then lists
    // nothing.
    QApplication::processEvents();
    EXPECT_EQ(ReportList(*report).GetItemCount(), 0);

    // A step length saved on the profile page reaches the totals at once.
    Summary.TotalSteps = 10000;
    tabs->SelectPage(CPageTabCtrl::ProfilePage);
    auto *stepSize = profile->findChild<QLineEdit *>(QStringLiteral("1277"));
    stepSize->setText(QStringLiteral("80"));
    // Saving through the profile page's button updates the totals page without reopening it: 10000
    // x 80 cm = 800000 cm, shown as 8.000 Km.
    QTest::mouseClick(profile->findChild<QPushButton *>(QStringLiteral("1291")), Qt::LeftButton);
    EXPECT_EQ(distance->text(), "    8.000 Km");
}

} // namespace
