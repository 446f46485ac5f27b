// The main window: start-up, title and device label, clock, first device search,
// calendar, picture button and the links the device code uses.
#include "app/AppConstants.h"
#include "app/MessageCatalogue.h"
#include "app/ProfileFile.h"
#include "app/SelectedDate.h"
#include "app/SettingsValues.h"
#include "app/ShellHooks.h"
#include "app/WorkPaths.h"
#include "archive/MonthBuffer.h"
#include "archive/StepArchive.h"
#include "device/DeviceSettingsRecord.h"
#include "device/DeviceState.h"
#include "platform/Clock.h"
#include "support/TempDir.h"
#include "ui/CColorLabel.h"
#include "ui/CHoverButton2.h"
#include "ui/CMainDlg.h"
#include "ui/CMonthCalendar.h"
#include "ui/CPageTabCtrl.h"
#include "ui/CPercentBar.h"
#include "ui/RecordingPage.h"
#include "ui/ShellWindows.h"
#include "ui/report/CReportList.h"
#include "ui/report/CReportPage.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QTabBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace
{

auto &Delivered = RecordingPage::Delivered;

QString Text(int index)
{
    return QString::fromStdU16String(GetMessageText(index));
}

struct MainDlg : ::testing::Test {
    MainDlg()
    {
        savedSettings = Settings;
        savedDevice = Device;
        savedPaths = Paths;
        Settings = SettingsValues{};
        Device = DeviceState{};
        Paths = MakeWorkPaths(folder.Path());
        clock.Time = 1433320200; // 2015-06-03 08:30 UTC
        Clock::Install(&clock);
        Delivered.clear();
    }
    ~MainDlg() override
    {
        Clock::Install(nullptr);
        CPageTabCtrl::SetPageFactory(nullptr);
        CMainDlg::SetUrlOpener(nullptr);
        Shell.ScanForDevice = nullptr;
        Settings = savedSettings;
        Device = savedDevice;
        Paths = savedPaths;
    }
    void CompleteProfile()
    {
        ProfileFile profile(Paths.SettingsPath);
        profile.WriteString("Personal", "Height", "175");
        profile.WriteString("Personal", "Weight_g", "70000");
        profile.WriteString("Personal", "StepSize", "70");
    }
    void SetLanguage(int language)
    {
        ProfileFile(Paths.SettingsPath).WriteInt("Advance", "Language", language);
    }

    TempDir folder;
    FakeClock clock;
    SettingsValues savedSettings;
    DeviceState savedDevice;
    WorkPaths savedPaths;
};

TEST_F(MainDlg, OpensOnTheReportPageWithACompleteProfile)
{
    CompleteProfile();
    CMainDlg window;
    EXPECT_EQ(window.TabHost()->Current(), 0);
    EXPECT_EQ(Settings.Height, 175);
    EXPECT_EQ(Settings.Weight, 70000);
    EXPECT_EQ(::MainWindow, &window);
    EXPECT_EQ(::TabHost, window.TabHost());
    EXPECT_EQ(::StatusLine, window.StatusLine());
    EXPECT_EQ(::ProgressBar, window.ProgressBar());
}

TEST_F(MainDlg, OpensOnThePersonalInformationPageWithoutAProfile)
{
    CMainDlg window;
    EXPECT_EQ(window.TabHost()->Current(), 3);
    EXPECT_EQ(window.TabHost()->TabBar()->currentIndex(), 3);
}

TEST_F(MainDlg, TabsCarryTheirCatalogueCaptionsInOrder)
{
    CMainDlg window;
    const int captions[] = {23, 24, 25, 26, 59, 99};
    ASSERT_EQ(window.TabHost()->TabBar()->count(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(window.TabHost()->TabBar()->tabText(i), Text(captions[i]));
}

TEST_F(MainDlg, TitleAndDeviceLabelFollowTheDeviceAndLanguage)
{
    struct Case {
        int language;
        const char *title, *none, *noLetter, *drive;
    };
    const Case cases[] = {
        {0, "Q7  Stridon_2 , Ver 1.012   2015/05/27", "Not found Pasu-Deviice", "Q7  Stridon_2 ",
         "Q7  Stridon_2  (E:)"},
        {2, "Q7 Stridon_2, Ver 1.012   2015/05/27", "未找到 Pasu 设备", "Q7 Stridon_2",
         "Q7 Stridon_2 (E:)"},
    };
    for (const Case &c : cases) {
        SetLanguage(c.language);
        Device.CurrentDrive = 0;
        CMainDlg window;
        ASSERT_EQ(Settings.Language, c.language);
        EXPECT_EQ(window.windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(window.DeviceLabel()->text(), QString::fromUtf8(c.none));
        Device.CurrentDrive = '*';
        window.SettingsChanged();
        EXPECT_EQ(window.DeviceLabel()->text(), QString::fromUtf8(c.noLetter));
        Device.CurrentDrive = 'E';
        NotifyWindowSettingsChanged();
        EXPECT_EQ(window.DeviceLabel()->text(), QString::fromUtf8(c.drive));
        EXPECT_TRUE(window.DeviceLabel()->isVisibleTo(&window));
    }
}

TEST_F(MainDlg, LanguageChangeRetitlesTheWindowAtOnce)
{
    CMainDlg window;
    ASSERT_EQ(Settings.Language, 0);
    const QString english = window.windowTitle();
    Settings.Language = 4; // as the user options page sets it before telling the window
    window.SettingsChanged();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Q7 Stridon_2, Ver 1.012   2015/05/27"));
    EXPECT_NE(window.windowTitle(), english);
    EXPECT_EQ(window.Calendar()->locale().language(), QLocale::French);
}

TEST_F(MainDlg, ClockShowsTheTimeAtTheFirstTick)
{
    CMainDlg window;
    EXPECT_EQ(window.ClockLabel()->text(), QStringLiteral("00:00:00"));
    const std::tm local = clock.LocalNow();
    const QString expected = QStringLiteral("%1:%2")
                                 .arg(local.tm_hour, 2, 10, QLatin1Char('0'))
                                 .arg(local.tm_min, 2, 10, QLatin1Char('0'));
    window.OnTimer(1);
    EXPECT_EQ(window.ClockLabel()->text(), expected);
    // Within the same minute the label is left alone.
    window.ClockLabel()->setText(QStringLiteral("x"));
    clock.Time += 20;
    window.OnTimer(1);
    EXPECT_EQ(window.ClockLabel()->text(), QStringLiteral("x"));
    clock.Time += 60;
    window.OnTimer(1);
    EXPECT_NE(window.ClockLabel()->text(), QStringLiteral("x"));
}

TEST_F(MainDlg, FirstDeviceSearchRunsOnce)
{
    int searches = 0;
    Shell.ScanForDevice = [&] { ++searches; };
    CMainDlg window;
    EXPECT_TRUE(window.FirstSearchPending());
    EXPECT_EQ(searches, 0);
    window.OnTimer(99);
    EXPECT_EQ(searches, 1);
    EXPECT_FALSE(window.FirstSearchPending());
}

TEST_F(MainDlg, CalendarPickTellsEveryPageTheDateAndNothingElse)
{
    CompleteProfile();
    CPageTabCtrl::SetPageFactory(
        [](int index, QWidget *parent) { return new RecordingPage(index, parent); });
    CMainDlg window;
    Delivered.clear();
    window.Calendar()->setSelectedDate(QDate(2015, 5, 31));
    EXPECT_EQ(Delivered, EveryPage(Note::DateSelected));
    EXPECT_EQ(SelectedDate.Year, 2015);
    EXPECT_EQ(SelectedDate.Month, 5);
    EXPECT_EQ(SelectedDate.Day, 31);
    EXPECT_EQ(SelectedDate.DayOfWeek, 0); // a Sunday
    EXPECT_EQ(SelectedDate.Hour + SelectedDate.Minute + SelectedDate.Second, 0);
}

TEST_F(MainDlg, PagingTheCalendarTakesTheReportAlong)
{
    CompleteProfile();
    const StepArchive archive(Paths.WorkFolder);
    for (const int month : {3, 4, 5}) {
        MonthBuffer buffer;
        buffer.SetCell(10, 8 * 60, static_cast<uint16_t>(100 * month));
        ASSERT_TRUE(archive.WriteMonth(2015, month, buffer));
    }
    CMainDlg window;
    CMonthCalendar &calendar = *window.Calendar();
    calendar.setSelectedDate(QDate(2015, 5, 31));
    auto *report = qobject_cast<CReportPage *>(window.TabHost()->Page(0));
    ASSERT_NE(report, nullptr);
    ASSERT_EQ(report->ReportMode(), 0); // the month report
    const auto reportDays = [&] {
        QStringList days;
        for (int row = 0; row < report->List()->GetItemCount(); ++row)
            days << report->List()->GetItemText(row, 1);
        return days;
    };
    EXPECT_EQ(reportDays(), QStringList{QStringLiteral("2015/05/10")});

    // The month arrow, as Page Up does, moves the selection and the report with it.
    QTest::mouseClick(&calendar, Qt::LeftButton, {}, calendar.PreviousArrowRect().center());
    EXPECT_EQ(SelectedDate.Month, 4);
    EXPECT_EQ(SelectedDate.Day, 30);
    EXPECT_EQ(reportDays(), QStringList{QStringLiteral("2015/04/10")});

    QWheelEvent up(QPointF(50, 100), calendar.mapToGlobal(QPointF(50, 100)), QPoint(),
                   QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&calendar, &up);
    EXPECT_EQ(SelectedDate.Month, 3);
    EXPECT_EQ(reportDays(), QStringList{QStringLiteral("2015/03/10")});
}

TEST_F(MainDlg, SelectedDateIsTodayAtStart)
{
    CMainDlg window;
    const QDate today = window.Calendar()->selectedDate();
    EXPECT_EQ(SelectedDate.Year, today.year());
    EXPECT_EQ(SelectedDate.Month, today.month());
    EXPECT_EQ(SelectedDate.Day, today.day());
    EXPECT_EQ(SelectedDate.DayOfWeek, today.dayOfWeek() % 7);
}

TEST_F(MainDlg, PictureButtonOpensTheHomePageInTheChineseLanguagesOnly)
{
    for (int language : {0, 1, 2, 3, 4, 5}) {
        SetLanguage(language);
        std::vector<QUrl> opened;
        CMainDlg::SetUrlOpener([&](const QUrl &url) {
            opened.push_back(url);
            return true;
        });
        CMainDlg window;
        window.show();
        QTest::mouseClick(window.PictureButton(), Qt::LeftButton);
        if (language == 1 || language == 2) {
            ASSERT_EQ(opened.size(), 1u) << language;
            EXPECT_EQ(opened[0], QUrl(QString::fromLatin1(CMainDlg::HomePageAddress)));
        } else {
            EXPECT_TRUE(opened.empty()) << language;
        }
        // The hand cursor is shown over the button in every language.
        EXPECT_EQ(window.PictureButton()->cursor().shape(), Qt::PointingHandCursor);
    }
}

TEST_F(MainDlg, DeviceStateStartsWithoutADevice)
{
    Device.CurrentDrive = 'E';
    Device.DeviceHandle = 7;
    Device.FactoryModeActive = true;
    DeviceSettings.LedPowerFromHour = 3;
    {
        CMainDlg window;
        EXPECT_EQ(Device.CurrentDrive, 0);
        EXPECT_EQ(Device.DeviceHandle, -1);
        EXPECT_FALSE(Device.FactoryModeActive);
        EXPECT_EQ(DeviceSettings.LedPowerControl, 0);
        EXPECT_EQ(DeviceSettings.LedPowerFromHour, 8);
        EXPECT_EQ(DeviceSettings.LedPowerToHour, 18);
    }
    DeviceSettings = DeviceSettingsRecord{};
}

TEST_F(MainDlg, StatusBarStartsHiddenWithoutText)
{
    CMainDlg window;
    window.show();
    EXPECT_FALSE(window.ProgressBar()->isVisible());
    EXPECT_FALSE(window.ProgressBar()->ShowText());
    EXPECT_EQ(window.ProgressBar()->Pos(), 0);
    EXPECT_EQ(window.ProgressBar()->Upper(), 100);
}

TEST_F(MainDlg, DeviceCodeReachesTheWindowThroughTheShellHooks)
{
    CompleteProfile();
    CPageTabCtrl::SetPageFactory(
        [](int index, QWidget *parent) { return new RecordingPage(index, parent); });
    {
        CMainDlg window;
        Delivered.clear();
        SetStatusLine(u" New coming Disk-E:");
        EXPECT_EQ(window.StatusLine()->text(), QStringLiteral(" New coming Disk-E:"));
        SetDeviceLabel(u"Q7 device");
        EXPECT_EQ(window.DeviceLabel()->text(), QStringLiteral("Q7 device"));
        NotifyDataChanged();
        EXPECT_EQ(Delivered, EveryPage(Note::DataChanged));
        Delivered.clear();
        NotifySettingsChanged();
        EXPECT_EQ(Delivered, EveryPage(Note::SettingsChanged));
        Device.CurrentDrive = 'F';
        NotifyWindowSettingsChanged();
        EXPECT_EQ(window.DeviceLabel()->text(), QStringLiteral("Q7 %1 (F:)").arg(Text(0)));
        int changes = 0;
        Shell.DeviceChange = [&](const HotplugEvent &change) {
            changes += change.Event == HotplugEvent::Arrival && change.UnitMask == (1u << 4);
        };
        window.OnDeviceChange({HotplugEvent::Arrival, 1u << 4});
        EXPECT_EQ(changes, 1);
        Shell.DeviceChange = nullptr;
        PumpMessages();
    }
    // Without the window the hooks do nothing.
    Delivered.clear();
    SetStatusLine(u"gone");
    NotifyDataChanged();
    NotifySettingsChanged();
    NotifyWindowSettingsChanged();
    EXPECT_TRUE(Delivered.empty());
    EXPECT_EQ(::MainWindow, nullptr);
    EXPECT_EQ(::StatusLine, nullptr);
}

struct Screenshots : MainDlg, ::testing::WithParamInterface<int> {
    // A month of everyday activity up to today: walks in the morning, at noon and in
    // the evening, a little different every day.
    void WriteSampleMonth()
    {
        const QDate today = QDate::currentDate();
        MonthBuffer month;
        for (int day = 1; day <= today.day(); ++day) {
            const struct {
                int start, length, pace;
            } walks[] = {{7 * 60 + 20 + day % 15, 25 + day % 20, 95},
                         {12 * 60 + 10, 15 + (day * 7) % 20, 85},
                         {18 * 60 + (day * 13) % 40, 30 + (day * 11) % 45, 110}};
            for (const auto &walk : walks)
                for (int m = 0; m < walk.length; ++m)
                    month.SetCell(day, walk.start + m,
                                  uint16_t(walk.pace + (m * 37 + day * 17) % 30));
        }
        StepArchive(folder.Path()).WriteMonth(today.year(), today.month(), month);
    }
};

TEST_P(Screenshots, OfEveryPage)
{
    const int language = GetParam();
    CompleteProfile();
    SetLanguage(language);
    WriteSampleMonth();
    ProfileFile totals(Paths.SettingsPath);
    totals.WriteString("Summary", "TotalSteps", "1234567");
    totals.WriteString("Summary", "TotalPeriod", "14321");
    const QString out = QStringLiteral(STRIDON_BINARY_DIR "/screenshots");
    QDir().mkpath(out);
    CMainDlg window;
    // After a device was seen, so that the options page offers all six languages.
    Device.DeviceSeen = true;
    window.TabHost()->DataChanged();
    window.OnTimer(1);
    window.show();
    for (int page = 0; page < CPageTabCtrl::PageCount; ++page) {
        window.TabHost()->SelectPage(page);
        QApplication::processEvents();
        const QImage shot = window.grab().toImage();
        ASSERT_EQ(shot.size(), window.size());
        const QString name =
            QStringLiteral("%1/main-%2-page%3.png").arg(out).arg(language).arg(page);
        EXPECT_TRUE(shot.save(name)) << name.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, Screenshots, ::testing::Values(0, 1, 2, 3, 4, 5));

} // namespace
