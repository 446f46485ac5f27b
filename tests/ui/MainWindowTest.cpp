// The main window: start-up, title and device label, clock, first device search,
// calendar, picture button and the links the device code uses.
#include "app/AddedTexts.h"
#include "app/MessageCatalogue.h"
#include "app/ProfileFile.h"
#include "app/ShellHooks.h"
#include "app/WorkPaths.h"
#include "archive/MonthBuffer.h"
#include "archive/StepArchive.h"
#include "platform/Clock.h"
#include "platform/Volumes.h"
#include "state/AppConstants.h"
#include "state/DeviceSettingsRecord.h"
#include "state/DeviceState.h"
#include "state/SelectedDate.h"
#include "state/SettingsValues.h"
#include "support/Controls.h"
#include "support/ProgramStateGuard.h"
#include "support/RecordingDesktop.h"
#include "support/TempDir.h"
#include "ui/CMainDlg.h"
#include "ui/CPageTabCtrl.h"
#include "ui/MainWindowControls.h"
#include "ui/MainWindowFixture.h"
#include "ui/RecordingPage.h"
#include "ui/controls/CColorLabel.h"
#include "ui/controls/CHoverButton2.h"
#include "ui/controls/CMonthCalendar.h"
#include "ui/controls/CPercentBar.h"
#include "ui/dialogs/CDialogPresenter.h"
#include "ui/report/CReportList.h"
#include "ui/report/CReportPage.h"
#include "ui/report/ReportPageControls.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QLocale>
#include <QTabBar>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <memory>

namespace
{

auto &Delivered = RecordingPage::Delivered;

QString Text(int index)
{
    return QString::fromStdU16String(GetMessageText(Settings.Language, index));
}

// Drives that count how often the device search looked at them.
class CountingVolumes : public Volumes
{
public:
    uint32_t LogicalDrives() override
    {
        ++Looks;
        return 0;
    }
    int DriveType(std::string_view) override { return DriveNoRootDir; }
    std::filesystem::path RootPath(char) override { return {}; }
    std::string CommandPath(char) override { return {}; }
    int Looks = 0;
};

struct MainDlg : MainWindowFixture {
    MainDlg() { Delivered.clear(); }
};

TEST_F(MainDlg, OpensOnTheReportPageWithACompleteProfile)
{
    CompleteProfile();
    CMainDlg window;
    EXPECT_EQ(TabHost(window).Current(), 0);
    EXPECT_EQ(Settings.Height, 175);
    EXPECT_EQ(Settings.Weight, 70000);
    // Every control carries its dialog id.
    for (int id : {CMainDlg::StatusLineId, CMainDlg::DeviceLabelId, CMainDlg::ClockLabelId})
        EXPECT_NO_THROW(Label(window, id)) << id;
    EXPECT_NO_THROW(Calendar(window));
    EXPECT_NO_THROW(PictureButton(window));
    EXPECT_NO_THROW(ProgressBar(window));
}

TEST_F(MainDlg, OpensOnThePersonalInformationPageWithoutAProfile)
{
    CMainDlg window;
    EXPECT_EQ(TabHost(window).Current(), 3);
    EXPECT_EQ(TabBar(window).currentIndex(), 3);
}

TEST_F(MainDlg, TabsCarryTheirCatalogueCaptionsInOrder)
{
    CMainDlg window;
    const int captions[] = {23, 24, 25, 26, 59, 99};
    ASSERT_EQ(TabBar(window).count(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(TabBar(window).tabText(i), Text(captions[i]));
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
        EXPECT_EQ(Label(window, CMainDlg::DeviceLabelId).text(), QString::fromUtf8(c.none));
        Device.CurrentDrive = '*';
        window.SettingsChanged();
        EXPECT_EQ(Label(window, CMainDlg::DeviceLabelId).text(), QString::fromUtf8(c.noLetter));
        Device.CurrentDrive = 'E';
        NotifyWindowSettingsChanged();
        EXPECT_EQ(Label(window, CMainDlg::DeviceLabelId).text(), QString::fromUtf8(c.drive));
        EXPECT_TRUE(Label(window, CMainDlg::DeviceLabelId).isVisibleTo(&window));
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
    EXPECT_EQ(Calendar(window).locale().language(), QLocale::French);
}

TEST_F(MainDlg, ClockShowsTheTimeAtTheFirstTick)
{
    CMainDlg window;
    EXPECT_EQ(Label(window, CMainDlg::ClockLabelId).text(), QStringLiteral("00:00:00"));
    const std::tm local = clock.LocalNow();
    const QString expected = QStringLiteral("%1:%2")
                                 .arg(local.tm_hour, 2, 10, QLatin1Char('0'))
                                 .arg(local.tm_min, 2, 10, QLatin1Char('0'));
    window.OnTimer(1);
    EXPECT_EQ(Label(window, CMainDlg::ClockLabelId).text(), expected);
    // Within the same minute the label is left alone.
    Label(window, CMainDlg::ClockLabelId).setText(QStringLiteral("x"));
    clock.Time += 20;
    window.OnTimer(1);
    EXPECT_EQ(Label(window, CMainDlg::ClockLabelId).text(), QStringLiteral("x"));
    clock.Time += 60;
    window.OnTimer(1);
    EXPECT_NE(Label(window, CMainDlg::ClockLabelId).text(), QStringLiteral("x"));
}

TEST_F(MainDlg, FirstDeviceSearchRunsOnce)
{
    CountingVolumes drives;
    Volumes::Install(&drives);
    CMainDlg window;
    EXPECT_TRUE(window.FirstSearchPending());
    EXPECT_EQ(drives.Looks, 0);
    window.OnTimer(99);
    EXPECT_EQ(drives.Looks, 1);
    EXPECT_FALSE(window.FirstSearchPending());
    EXPECT_EQ(Label(window, CMainDlg::DeviceLabelId).text(), Text(77));
}

TEST_F(MainDlg, CalendarPickTellsEveryPageTheDateAndNothingElse)
{
    CompleteProfile();
    CMainDlg window(nullptr, RecordingPages());
    Delivered.clear();
    Calendar(window).setSelectedDate(QDate(2015, 5, 31));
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
    window.show(); // the report is built for the page on the screen
    CMonthCalendar &calendar = Calendar(window);
    calendar.setSelectedDate(QDate(2015, 5, 31));
    auto *report = qobject_cast<CReportPage *>(TabHost(window).Page(0));
    ASSERT_NE(report, nullptr);
    ASSERT_EQ(report->ReportMode(), 0); // the month report
    const auto reportDays = [&] {
        QStringList days;
        for (int row = 0; row < ReportList(*report).GetItemCount(); ++row)
            days << ReportList(*report).GetItemText(row, 1);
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
    const QDate today = Calendar(window).selectedDate();
    EXPECT_EQ(SelectedDate.Year, today.year());
    EXPECT_EQ(SelectedDate.Month, today.month());
    EXPECT_EQ(SelectedDate.Day, today.day());
    EXPECT_EQ(SelectedDate.DayOfWeek, today.dayOfWeek() % 7);
}

TEST_F(MainDlg, PictureButtonOpensTheHomePageInTheChineseLanguagesOnly)
{
    for (int language : {0, 1, 2, 3, 4, 5}) {
        SetLanguage(language);
        desktop.Opened.clear();
        CMainDlg window;
        window.show();
        QTest::mouseClick(&PictureButton(window), Qt::LeftButton);
        if (language == 1 || language == 2) {
            EXPECT_EQ(desktop.Opened, std::vector<std::string>{CMainDlg::HomePageAddress})
                << language;
        } else {
            EXPECT_TRUE(desktop.Opened.empty()) << language;
        }
        // The hand cursor is shown over the button in every language.
        EXPECT_EQ(PictureButton(window).cursor().shape(), Qt::PointingHandCursor);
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
    EXPECT_FALSE(ProgressBar(window).isVisible());
    EXPECT_FALSE(ProgressBar(window).ShowText());
    EXPECT_EQ(ProgressBar(window).Pos(), 0);
    EXPECT_EQ(ProgressBar(window).Upper(), 100);
}

// The status line's longest texts are cut with "…" before its right edge: a list of
// files is shortened inside the sentence, so that the line still says what happened
// in every language (German names the files before its verb). The whole text stays its
// tooltip and accessible name. A text that fits is drawn as before, without tooltip.
TEST_F(MainDlg, StatusLineShowsWhereALongTextIsCutAndKeepsItWhole)
{
    CompleteProfile();
    QStringList months;
    for (int month = 1; month <= 12; ++month)
        months << QStringLiteral("2025%1.dat").arg(month, 2, 10, QLatin1Char('0'));
    for (const int language : {0, 3}) {
        Settings.Language = language;
        CMainDlg window(nullptr, RecordingPages());
        window.show();
        CColorLabel &line = Label(window, CMainDlg::StatusLineId);
        // The label's three rightmost columns, as drawn over the window's picture.
        const QRect edge(line.geometry().right() - 2, line.geometry().top(), 3, line.height());
        const auto drawn = [&](const QRect &area) { return window.grab(area).toImage(); };
        SetStatusLine(u"");
        const QImage empty = drawn(edge);
        const QString pattern =
            QString::fromStdU16String(GetAddedText(language, AddedText::MonthFilesNotDeleted));
        const QString list = months.join(QStringLiteral(", "));
        const QString whole = pattern.arg(list);
        // The words before and after the list: the start and what happened.
        const QString head = pattern.left(pattern.indexOf(QStringLiteral("%1")));
        const QString tail = pattern.mid(head.size() + 2);
        const QString brief = QStringLiteral(" New coming Disk-E:");
        for (const QString &text : {brief, whole}) {
            const bool cut = text == whole;
            if (cut)
                SetStatusLineWithNames(pattern.toStdU16String(), list.toStdU16String());
            else
                SetStatusLine(text.toStdU16String());
            EXPECT_EQ(line.text(), text);
            EXPECT_EQ(line.accessibleName(), text);
            EXPECT_EQ(line.toolTip(), cut ? text : QString()) << language;
            EXPECT_EQ(drawn(edge), empty) << "drawn up to the edge: " << text.toStdString();
            const QString shown = line.ShownText();
            EXPECT_LE(QFontMetrics(line.PaintFont()).horizontalAdvance(shown), line.width());
            if (!cut) {
                EXPECT_EQ(shown, text);
                continue;
            }
            // The head, the list's start up to "…", and the rest of the sentence whole.
            EXPECT_TRUE(shown.startsWith(head + months[0])) << shown.toStdString();
            EXPECT_TRUE(shown.endsWith(QChar(0x2026) + tail)) << shown.toStdString();
            const QString kept =
                shown.mid(head.size(), shown.size() - head.size() - tail.size() - 1);
            EXPECT_TRUE(list.startsWith(kept)) << kept.toStdString();
            // Whole names only.
            EXPECT_TRUE(kept.endsWith(QStringLiteral(", "))) << kept.toStdString();
        }
        // A text that fits looks exactly as it did before long texts were cut.
        SetStatusLine(brief.toStdU16String());
        const QImage withCut = drawn(line.geometry());
        line.SetElideToWidth(false);
        EXPECT_EQ(drawn(line.geometry()), withCut);
    }
}

TEST_F(MainDlg, DeviceCodeReachesTheWindowThroughTheShellHooks)
{
    CompleteProfile();
    {
        CMainDlg window(nullptr, RecordingPages());
        Delivered.clear();
        SetStatusLine(u" New coming Disk-E:");
        EXPECT_EQ(Label(window, CMainDlg::StatusLineId).text(),
                  QStringLiteral(" New coming Disk-E:"));
        // What the label says is also what a screen reader hears of it.
        const auto heard = [&window] {
            return QAccessible::queryAccessibleInterface(&Label(window, CMainDlg::DeviceLabelId))
                ->text(QAccessible::Name);
        };
        SetDeviceLabel(u"Q7 device");
        EXPECT_EQ(Label(window, CMainDlg::DeviceLabelId).text(), QStringLiteral("Q7 device"));
        EXPECT_EQ(heard(), QStringLiteral("Q7 device"));
        NotifyDataChanged();
        EXPECT_EQ(Delivered, EveryPage(Note::DataChanged));
        Delivered.clear();
        NotifySettingsChanged();
        EXPECT_EQ(Delivered, EveryPage(Note::SettingsChanged));
        Device.CurrentDrive = 'F';
        NotifyWindowSettingsChanged();
        EXPECT_EQ(Label(window, CMainDlg::DeviceLabelId).text(),
                  QStringLiteral("Q7 %1 (F:)").arg(Text(0)));
        // A notification reaches device discovery: E is looked at, F is gone.
        Delivered.clear();
        window.OnDeviceChange({HotplugEvent::Arrival, 1u << 4});
        EXPECT_EQ(Label(window, CMainDlg::StatusLineId).text(),
                  QStringLiteral(" New coming Disk-E:"));
        EXPECT_EQ(Label(window, CMainDlg::DeviceLabelId).text(), Text(77));
        EXPECT_EQ(heard(), Text(77));
        EXPECT_EQ(Device.CurrentDrive, 0);
        ASSERT_FALSE(Delivered.empty());
        EXPECT_EQ(Delivered.front(), std::make_pair(0, Note::DataChanged));
        PumpMessages();
    }
    // Without the window the hooks do nothing.
    Delivered.clear();
    SetStatusLine(u"gone");
    NotifyDataChanged();
    NotifySettingsChanged();
    NotifyWindowSettingsChanged();
    EXPECT_TRUE(Delivered.empty());
    EXPECT_FALSE(ShellHooks::Current().StatusLine);
    EXPECT_FALSE(ShellHooks::Current().DataChanged);
}

} // namespace

// The window closes just as another thread (the online update) hands its question over
// to this one. The question is not shown any more, and the thread gets its answer, not
// yes, at once: the exit, which waits for that thread without running this one's events,
// does not wait on it.
TEST_F(MainDlg, ClosingAnswersAQuestionHandedOverByAnotherThread)
{
    CompleteProfile();
    DialogService::SetUnattended(false);
    CMainDlg window;
    window.show();
    Answer answer = Answer::Yes;
    const std::unique_ptr<QThread> asker(QThread::create([&answer] {
        answer = DialogService::Question(u"Upgrade ...",
                                         u"Find a NEW version, start upgrade (Yes/No) ?");
    }));
    asker->start();
    // Handed over; this thread has run no event since, so it is not on the screen yet.
    while (CDialogPresenter::WaitingFromOtherThreads() == 0 && !asker->isFinished())
        QThread::yieldCurrentThread();
    ASSERT_EQ(CDialogPresenter::WaitingFromOtherThreads(), 1);

    window.close();
    EXPECT_EQ(CDialogPresenter::WaitingFromOtherThreads(), 0) << "the thread still waits";
    // Had it still waited, the events would bring the question to the screen now.
    int shown = 0;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&shown] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible()) {
            ++shown;
            dialog->reject();
        }
    });
    user.start(5);
    while (!asker->isFinished())
        QCoreApplication::processEvents();
    asker->wait();
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(answer, Answer::Closed);
    ASSERT_EQ(DialogService::WithdrawnLog().size(), 1u);
    EXPECT_EQ(DialogService::WithdrawnLog()[0].Kind, DialogKind::Question);
}
