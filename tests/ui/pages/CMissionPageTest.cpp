// The missions page, driven through its controls: progress of every kind, the
// congratulation, Run and Stop with what they write, kind changes, the running time
// across a restart, the language, and a collection reaching a goal.
#include "ui/pages/CMissionPage.h"

#include "app/DialogService.h"
#include "app/ProfileFile.h"
#include "app/ReadStartupSettings.h"
#include "app/SettingsSchema.h"
#include "app/WorkPaths.h"
#include "archive/ImportDayFiles.h"
#include "archive/StepArchive.h"
#include "platform/Clock.h"
#include "platform/FileIo.h"
#include "state/DeviceState.h"
#include "state/SettingsValues.h"
#include "state/SummaryMissions.h"
#include "support/ProgramStateGuard.h"
#include "support/TempDir.h"
#include "ui/CMainDlg.h"
#include "ui/CPageTabCtrl.h"
#include "ui/MainWindowControls.h"
#include "ui/WholeText.h"
#include "ui/controls/CColorLabel.h"
#include "ui/controls/CPercentBar.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// Failures show texts, not their bytes.
static void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace
{

// Dialog ids of one mission's controls.
struct Ids {
    int group, kinds[4], targetLabel, target, run, stop, bar, status;
};
constexpr Ids MissionIds[2] = {
    {1299, {1292, 1293, 1294, 1295}, 1308, 1296, 1297, 1298, 1313, 1316},
    {1303, {1300, 1301, 1302, 1304}, 1287, 1305, 1306, 1307, 1314, 1317},
};

// Settings that the page never writes; they must come through every action unchanged.
const std::string BaseFile = "[Advance]\nLanguage=0\n[Personal]\nHeight=175\nStepSize=70\n";

constexpr uint32_t StartTick = 0x80000010u;      // written as a signed number
constexpr std::time_t StartSeconds = 1433320200; // 2015-06-03 08:30 UTC

struct MissionPage : ::testing::Test {
    MissionPage()
    {
        Paths = MakeWorkPaths(dir.Path());
        Settings = SettingsValues{};
        Settings.Height = 175;
        Settings.Weight = 70000;
        Settings.StepSize = 70;
        Summary = SummaryMissions{};
        clock.Tick = StartTick;
        clock.Time = StartSeconds;
        Clock::Install(&clock);
        dir.Write("Stridon2.INI", BaseFile);
        DialogService::Reset();
        DialogService::SetUnattended(true);
        FileIo::ClearFaults();
    }
    ~MissionPage() override { page.reset(); }

    void Open()
    {
        page = std::make_unique<CMissionPage>();
        page->resize(760, 480);
        page->show();
        QApplication::processEvents();
        FileIo::ClearFaults(); // counts the writes of the actions from here on
    }

    template <typename T> T *Find(int id) const
    {
        T *control = page->findChild<T *>(QString::number(id));
        EXPECT_NE(control, nullptr) << id;
        return control;
    }
    CPercentBar *Bar(int m) const { return Find<CPercentBar>(MissionIds[m].bar); }
    CColorLabel *Status(int m) const { return Find<CColorLabel>(MissionIds[m].status); }
    CColorLabel *TargetLabel(int m) const { return Find<CColorLabel>(MissionIds[m].targetLabel); }
    QLineEdit *Target(int m) const { return Find<QLineEdit>(MissionIds[m].target); }
    QPushButton *RunButton(int m) const { return Find<QPushButton>(MissionIds[m].run); }
    QPushButton *StopButton(int m) const { return Find<QPushButton>(MissionIds[m].stop); }
    QRadioButton *Kind(int m, int k) const { return Find<QRadioButton>(MissionIds[m].kinds[k]); }
    QGroupBox *Group(int m) const { return Find<QGroupBox>(MissionIds[m].group); }

    void Click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
    // A radio button takes a click on its circle or its text only.
    void Click(QRadioButton *button)
    {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
    }
    void Type(int m, const QString &text)
    {
        Target(m)->clear();
        QTest::keyClicks(Target(m), text);
    }

    // What the settings file holds beyond the base file, which must stay as it was.
    std::string Written() const
    {
        const std::string content = TempDir::Read(Paths.SettingsPath);
        EXPECT_EQ(content.substr(0, BaseFile.size()), BaseFile);
        return content.size() > BaseFile.size() ? content.substr(BaseFile.size()) : "";
    }

    // The notices shown once the event loop has run again (the page congratulates only
    // then, never inside the change that refreshed it).
    std::vector<DialogRequest> Notices() const
    {
        QApplication::processEvents();
        std::vector<DialogRequest> notices;
        for (const DialogRequest &request : DialogService::Log())
            if (request.Kind == DialogKind::Notice)
                notices.push_back(request);
        return notices;
    }

    // Whether the controls show a running (true) or an idle mission.
    void ExpectRunning(int m, bool running)
    {
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(Kind(m, k)->isEnabled(), !running) << m << k;
        EXPECT_EQ(TargetLabel(m)->isEnabled(), !running) << m;
        EXPECT_EQ(Target(m)->isEnabled(), !running) << m;
        EXPECT_EQ(RunButton(m)->isEnabled(), !running) << m;
        EXPECT_EQ(StopButton(m)->isEnabled(), running) << m;
        EXPECT_EQ(Bar(m)->isVisible(), running) << m;
        EXPECT_EQ(Status(m)->isVisible(), running) << m;
    }

    static Mission Running(int kind, double target, int steps, int minutes)
    {
        Mission m;
        m.Mode = kind;
        m.Status = 1;
        m.Goes = target;
        m.CurSteps = steps;
        m.CurPeriodM = minutes;
        m.StartTime = StartTick;
        return m;
    }

    TempDir dir;
    FakeClock clock;
    std::unique_ptr<CMissionPage> page;
    ProgramStateGuard guard;
};

TEST_F(MissionPage, ProgressOfEveryKind)
{
    struct Case {
        const char *what;
        int kind;
        double target;
        int steps, minutes;
        int percent;
    };
    const Case cases[] = {
        {"steps", 0, 10000, 2500, 0, 25},
        {"distance: 70 cm x 3572 steps / 5 km = 50.008 %", 1, 5, 3572, 0, 50},
        {"a 2-hour goal after 2 minutes", 2, 2, 0, 2, 1},
        {"a 2-hour goal after an hour", 2, 2, 0, 60, 50},
        {"a 2-hour goal after 2 hours", 2, 2, 0, 120, 100},
        {"calories, no minute counted yet", 3, 100, 0, 0, 0},
        // 4.2 km/h for an hour: 70 kg x 0.1355 x 60 x 4.2 / 8 = 298.77 kcal of 500
        {"calories", 3, 500, 6000, 60, 59},
        {"another kind counts as calories", 7, 500, 6000, 60, 59},
        {"above the target", 0, 10000, 25000, 0, 100},
        {"a negative target", 0, -100, 25, 0, -25},
    };
    for (const Case &c : cases) {
        Summary.Missions[0] = Running(c.kind, c.target, c.steps, c.minutes);
        Summary.Missions[1] = Running(c.kind, c.target, c.steps, c.minutes);
        Open();
        const QString text = QStringLiteral("%1 % Compeleted").arg(c.percent);
        for (int m = 0; m < 2; ++m) {
            EXPECT_EQ(Bar(m)->Pos(), c.percent) << c.what;
            EXPECT_EQ(Bar(m)->WindowText(), text) << c.what;
            EXPECT_EQ(Bar(m)->accessibleName(), text) << c.what;
            ExpectRunning(m, true);
        }
        EXPECT_EQ(Written(), "") << c.what;
        page.reset();
    }
}

TEST_F(MissionPage, BarsAreGreenOnTheRange0To100)
{
    Summary.Missions[1] = Running(0, 10000, 2500, 0);
    Open();
    CPercentBar *bar = Bar(1);
    EXPECT_EQ(bar->Lower(), 0);
    EXPECT_EQ(bar->Upper(), 100);
    EXPECT_TRUE(bar->ShowText());
    const QImage image = bar->grab().toImage();
    const QColor green(0, 100, 0);
    EXPECT_EQ(image.pixelColor(1, image.height() / 2), green); // the bar
    // The text over the rest is green as well (its smoothed edges green on white).
    int greenInRest = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = bar->BarWidth() + 1; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            greenInRest += c.green() > c.red() + 20 && c.green() > c.blue() + 20;
        }
    }
    EXPECT_GT(greenInRest, 40);
    // An idle mission shows neither bar nor running time.
    ExpectRunning(0, false);
}

TEST_F(MissionPage, CongratulatesAtEveryRefreshUntilStopped)
{
    Summary.Missions[0] = Running(0, 100, 150, 0);
    Summary.Missions[1] = Running(0, 100, 50, 0);
    Open();
    auto notices = Notices();
    ASSERT_EQ(notices.size(), 1u); // at opening, once the event loop runs
    EXPECT_EQ(notices[0].Text, u"You had completed the mission-A");
    EXPECT_EQ(notices[0].PictureKind, 1);
    EXPECT_EQ(Bar(0)->Pos(), 100);

    page->SettingsChanged();
    EXPECT_EQ(Notices().size(), 2u);
    // Refreshes that come before the event loop runs again bring one notice.
    page->SettingsChanged();
    page->SettingsChanged();
    EXPECT_EQ(Notices().size(), 3u);
    DialogService::Reset();
    // A change of the data congratulates only when the mission's counters moved.
    page->DataChanged();
    EXPECT_EQ(Notices().size(), 0u);
    Summary.Missions[0].CurSteps += 10;
    page->DataChanged();
    EXPECT_EQ(Notices().size(), 1u);
    EXPECT_EQ(Bar(0)->Pos(), 100);

    Summary.Missions[1].CurSteps = 100;
    DialogService::Reset();
    page->SettingsChanged();
    notices = Notices();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].Text, u"You had completed the mission-A");
    EXPECT_EQ(notices[0].PictureKind, 1);
    EXPECT_EQ(notices[1].Text, u"You had completed the mission-B");
    EXPECT_EQ(notices[1].PictureKind, 2);

    // Stopping A ends its congratulation; B's comes with the refresh of the stop.
    DialogService::Reset();
    Click(StopButton(0));
    notices = Notices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].PictureKind, 2);
    DialogService::Reset();
    Click(StopButton(1));
    page->SettingsChanged();
    EXPECT_TRUE(Notices().empty());
}

// Events run behind an open notice (a device plugged in, a setting changed) and refresh
// the page: the notice of a mission that is open already does not come a second time
// on top of it; the other mission's does.
TEST_F(MissionPage, ANoticeOpenAlreadyIsNotShownAgainOnTopOfItself)
{
    Summary.Missions[0] = Running(0, 100, 150, 0);
    Summary.Missions[1] = Running(0, 100, 50, 0);
    Open();
    std::vector<int> shown; // picture kinds, in order
    int open = 0, mostOpen = 0;
    bool refreshBehind = true;
    DialogService::SetUnattended(false);
    DialogService::Install([&](const DialogRequest &request) {
        if (request.Kind != DialogKind::Notice)
            return DialogService::DefaultAnswer(request);
        shown.push_back(request.PictureKind);
        mostOpen = std::max(mostOpen, ++open);
        if (std::exchange(refreshBehind, false)) {
            // While A's notice is open, B reaches its goal and settings change twice.
            Summary.Missions[1].CurSteps = 100;
            page->SettingsChanged();
            QApplication::processEvents();
            page->SettingsChanged();
            QApplication::processEvents();
        }
        --open;
        return DialogAnswer{Answer::Ok, {}};
    });
    page->SettingsChanged();
    QApplication::processEvents();
    // B three times: asked by the two refreshes behind A and by the one before.
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 2, 2}));
    EXPECT_EQ(mostOpen, 2);
    // Once closed, A's notice comes again at the next refresh.
    shown.clear();
    page->SettingsChanged();
    QApplication::processEvents();
    EXPECT_EQ(shown, (std::vector<int>{1, 2}));
}

TEST_F(MissionPage, RunStoresTheTargetAndStarts)
{
    struct Case {
        int mission, kind, unitMode;
        const char *typed;
        double stored;
        const char *written;
        const char *reopened; // the target field when the page is made again
    };
    const Case cases[] = {
        {0, 0, 0, "10000", 10000,
         "[Mission]\nA_Mode=0\nA_Status=1\nA_Goes=10000.000000\nA_StartTime=-2147483632\n"
         "A_StartClock=1433320200\n",
         "10000.000"},
        {0, 1, 1, "10", 16,
         "[Mission]\nA_Mode=1\nA_Status=1\nA_Goes=16.000000\nA_StartTime=-2147483632\n"
         "A_StartClock=1433320200\n",
         "10.000"},
        {1, 1, 1, "10", 16,
         "[Mission]\nB_Goes=16.000000\nB_Mode=1\nB_Status=1\nB_StartTime=-2147483632\n"
         "B_StartClock=1433320200\n",
         "10.000"},
        // Only a distance is converted: a step, hour or calorie goal is what was typed.
        {1, 0, 1, "10000", 10000,
         "[Mission]\nB_Goes=10000.000000\nB_Mode=0\nB_Status=1\nB_StartTime=-2147483632\n"
         "B_StartClock=1433320200\n",
         "10000.000"},
        {0, 2, 1, "2", 2,
         "[Mission]\nA_Mode=2\nA_Status=1\nA_Goes=2.000000\nA_StartTime=-2147483632\n"
         "A_StartClock=1433320200\n",
         "2.000"},
        {1, 3, 0, " 250.5 kcal", 250.5,
         "[Mission]\nB_Goes=250.500000\nB_Mode=3\nB_Status=1\nB_StartTime=-2147483632\n"
         "B_StartClock=1433320200\n",
         "250.500"},
        {0, 1, 0, "5", 5,
         "[Mission]\nA_Mode=1\nA_Status=1\nA_Goes=5.000000\nA_StartTime=-2147483632\n"
         "A_StartClock=1433320200\n",
         "5.000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        dir.Write("Stridon2.INI", BaseFile);
        Summary = SummaryMissions{};
        Settings.UnitMode = c.unitMode;
        Open();
        const int other = 1 - c.mission;
        Click(Kind(c.mission, c.kind));
        Type(c.mission, QString::fromUtf8(c.typed));
        Click(RunButton(c.mission));

        const Mission &m = Summary.Missions[c.mission];
        EXPECT_EQ(m.Status, 1);
        EXPECT_EQ(m.Mode, c.kind);
        EXPECT_DOUBLE_EQ(m.Goes, c.stored);
        EXPECT_EQ(m.StartTime, StartTick);
        EXPECT_EQ(m.StartClock, StartSeconds);
        EXPECT_EQ(Written(), c.written);
        EXPECT_EQ(FileIo::OperationCount(), 5); // each key once
        ExpectRunning(c.mission, true);
        ExpectRunning(other, false);
        EXPECT_EQ(Bar(c.mission)->WindowText(), QStringLiteral("0 % Compeleted"));
        EXPECT_EQ(Status(c.mission)->text(), QStringLiteral("Running 0 Days 0 Hours 0 Minutes"));
        EXPECT_EQ(Target(c.mission)->text(), QString::fromUtf8(c.typed)); // as typed
        EXPECT_TRUE(Notices().empty());

        // Made again, the page shows the stored target in the unit of the label.
        page.reset();
        Open();
        EXPECT_EQ(Target(c.mission)->text(), QString::fromLatin1(c.reopened));
        EXPECT_TRUE(Kind(c.mission, c.kind)->isChecked());
        ExpectRunning(c.mission, true);
        page.reset();
    }
}

TEST_F(MissionPage, TheKeyboardGoesFromStartToStopAndBack)
{
    Open();
    QApplication::setActiveWindow(page.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    for (int m : {0, 1}) {
        SCOPED_TRACE(m);
        Type(m, "5000");
        RunButton(m)->setFocus();
        // Space where the focus is: the pressed button gives way to the other one,
        // which takes the focus, so that the mission can be stopped at once.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        ExpectRunning(m, true);
        EXPECT_EQ(QApplication::focusWidget(), StopButton(m));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        ExpectRunning(m, false);
        EXPECT_EQ(QApplication::focusWidget(), RunButton(m));
    }
}

TEST_F(MissionPage, ATargetBelowOneHundredthLeavesTheMissionIdle)
{
    struct Case {
        const char *typed;
        bool starts;
    };
    const Case cases[] = {{"", false},       {"abc", false}, {"0", false},   {"0.009", false},
                          {"-0.009", false}, {"x10", false}, {"0.01", true}, {"-0.01", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        dir.Write("Stridon2.INI", BaseFile);
        Summary = SummaryMissions{};
        Open();
        Type(0, QString::fromLatin1(c.typed));
        Click(RunButton(0));
        EXPECT_EQ(Summary.Missions[0].Status, c.starts ? 1 : 0);
        ExpectRunning(0, c.starts);
        if (!c.starts) {
            EXPECT_EQ(Written(), "");
            EXPECT_EQ(FileIo::OperationCount(), 0);
        }
        EXPECT_TRUE(DialogService::Log().empty()); // no message either way
        page.reset();
    }
}

TEST_F(MissionPage, StopClearsTheMissionInItsWriteOrder)
{
    struct Case {
        int mission;
        const char *written;
    };
    const Case cases[] = {
        {0, "[Mission]\nA_CurSteps=0\nA_CurPeriodM=0\nA_Mode=1\nA_Status=0\nA_Goes=0.000000\n"
            "A_StartTime=1234\n"},
        {1, "[Mission]\nB_CurSteps=0\nB_CurPeriodM=0\nB_Goes=0.000000\nB_Mode=1\nB_Status=0\n"
            "B_StartTime=1234\n"},
    };
    for (const Case &c : cases) {
        dir.Write("Stridon2.INI", BaseFile);
        Summary = SummaryMissions{};
        Mission &m = Summary.Missions[c.mission];
        m = Running(1, 5, 3000, 40);
        m.StartTime = 1234;
        m.StartClock = StartSeconds - 3600;
        Open();
        ASSERT_EQ(Target(c.mission)->text(), QStringLiteral("5.000"));
        Click(StopButton(c.mission));

        EXPECT_EQ(Written(), c.written) << c.mission;
        EXPECT_EQ(FileIo::OperationCount(), 6) << c.mission;
        EXPECT_EQ(m.Status, 0);
        EXPECT_EQ(m.Goes, 0.0);
        EXPECT_EQ(m.CurSteps, 0);
        EXPECT_EQ(m.CurPeriodM, 0);
        EXPECT_EQ(m.Mode, 1); // the kind stays
        EXPECT_TRUE(Kind(c.mission, 1)->isChecked());
        EXPECT_EQ(Target(c.mission)->text(), QStringLiteral("5.000")); // the field stays
        ExpectRunning(c.mission, false);
        page.reset();
    }
}

TEST_F(MissionPage, RunningTime)
{
    struct Case {
        const char *what;
        uint32_t startTick, tick;
        std::optional<int64_t> startClock;
        std::time_t now;
        const char *text;
    };
    const Case cases[] = {
        {"90061000 ms", 1000, 1000 + 90061000, std::nullopt, 0, "Running 1 Days 1 Hours 1 Minutes"},
        {"across the wrap of the tick", 0xFFFFFF00u, 0x100 + 60000, std::nullopt, 0,
         "Running 0 Days 0 Hours 1 Minutes"},
        {"from the wall clock whatever the tick", 5000000, 10, StartSeconds, StartSeconds + 90061,
         "Running 1 Days 1 Hours 1 Minutes"},
        {"a wall clock set back before the start", 0, 0, StartSeconds, StartSeconds - 600,
         "Running 0 Days 0 Hours 0 Minutes"},
        {"a hundred days", 0, 0, StartSeconds, StartSeconds + 100 * 86400 + 59,
         "Running 100 Days 0 Hours 0 Minutes"},
    };
    for (const Case &c : cases) {
        Summary.Missions[1] = Running(0, 10000, 0, 0);
        Summary.Missions[1].StartTime = c.startTick;
        Summary.Missions[1].StartClock = c.startClock;
        clock.Tick = c.tick;
        clock.Time = c.now;
        Open();
        EXPECT_EQ(Status(1)->text(), QString::fromLatin1(c.text)) << c.what;
        EXPECT_EQ(Status(1)->accessibleName(), QString::fromLatin1(c.text)) << c.what;
        page.reset();
    }

    // Timer 50 renews the time every 30 s, and writes nothing.
    Summary.Missions[0] = Running(0, 10000, 0, 0);
    Summary.Missions[0].StartTime = 0;
    clock.Tick = 0;
    Open();
    EXPECT_TRUE(page->RunningTimeTimer()->isActive());
    EXPECT_EQ(page->RunningTimeTimer()->interval(), 30000);
    clock.Tick = 3 * 3600000 + 5 * 60000;
    page->OnTimer(49);
    EXPECT_EQ(Status(0)->text(), QStringLiteral("Running 0 Days 0 Hours 0 Minutes"));
    page->OnTimer(50);
    EXPECT_EQ(Status(0)->text(), QStringLiteral("Running 0 Days 3 Hours 5 Minutes"));
    EXPECT_EQ(Written(), "");
}

TEST_F(MissionPage, RunningTimeSurvivesARestartOfTheComputer)
{
    Open();
    Click(Kind(0, 0));
    Type(0, QStringLiteral("10000"));
    Click(RunButton(0));
    page.reset();

    // After a reboot the tick starts again near 0; the wall clock went on.
    struct Case {
        const char *what;
        bool keepStartClock;
        const char *text;
    };
    const Case cases[] = {
        {"with the wall-clock start", true, "Running 2 Days 3 Hours 4 Minutes"},
        // Files of older builds hold only the tick: 5000 - 0x80000010 in unsigned 32-bit
        // arithmetic is 2147488632 ms, not the time that passed.
        {"with the tick alone", false, "Running 24 Days 20 Hours 31 Minutes"},
    };
    const std::string stored = TempDir::Read(Paths.SettingsPath);
    for (const Case &c : cases) {
        std::string content = stored;
        if (!c.keepStartClock)
            content.erase(content.find("A_StartClock="));
        dir.Write("Stridon2.INI", content);
        clock.Tick = 5000;
        clock.Time = StartSeconds + 2 * 86400 + 3 * 3600 + 4 * 60;
        Summary = SummaryMissions{};
        DeviceState device;
        ReadCounterSettings(ProfileFile(Paths.SettingsPath), Settings, Summary, device, 5000);
        Open();
        EXPECT_EQ(Status(0)->text(), QString::fromLatin1(c.text)) << c.what;
        EXPECT_EQ(Bar(0)->WindowText(), QStringLiteral("0 % Compeleted")) << c.what;
        page.reset();
    }
}

TEST_F(MissionPage, KindChangeRelabelsTheTargetAndWritesNothing)
{
    Open();
    struct Case {
        int mission, kind, unitMode;
        const char *label;
    };
    const Case cases[] = {
        {0, 1, 0, "Target Distance(Km)"}, {0, 1, 1, "Target Distance(Mile)"},
        {0, 2, 0, "Target Time(Hours)"},  {1, 3, 0, "Target Calorie(KCal)"},
        {1, 0, 0, "Target Steps"},        {1, 1, 1, "Target Distance(Mile)"},
    };
    for (const Case &c : cases) {
        Settings.UnitMode = c.unitMode;
        const int otherKind = Summary.Missions[1 - c.mission].Mode;
        Click(Kind(c.mission, c.kind));
        EXPECT_EQ(Summary.Missions[c.mission].Mode, c.kind) << c.label;
        EXPECT_EQ(Summary.Missions[1 - c.mission].Mode, otherKind) << c.label;
        EXPECT_EQ(TargetLabel(c.mission)->text(), QString::fromLatin1(c.label));
        EXPECT_EQ(TargetLabel(c.mission)->accessibleName(), QString::fromLatin1(c.label));
        EXPECT_EQ(Target(c.mission)->accessibleName(), QString::fromLatin1(c.label));
    }
    EXPECT_EQ(Written(), "");
    EXPECT_EQ(FileIo::OperationCount(), 0);
}

TEST_F(MissionPage, TargetFieldShowsTheStoredTargetInTheUnitOfItsLabel)
{
    struct Case {
        int kind, unitMode;
        double stored;
        const char *shown;
    };
    const Case cases[] = {
        {1, 1, 16, "10.000"}, {1, 0, 16, "16.000"},     {0, 1, 10000, "10000.000"},
        {2, 1, 2, "2.000"},   {3, 1, 250.5, "250.500"}, {0, 0, 0, "0.000"},
    };
    for (const Case &c : cases) {
        Summary.Missions[0] = Mission{};
        Summary.Missions[0].Mode = c.kind;
        Summary.Missions[0].Goes = c.stored;
        Settings.UnitMode = c.unitMode;
        Open();
        EXPECT_EQ(Target(0)->text(), QString::fromLatin1(c.shown)) << c.kind << c.unitMode;
        page.reset();
    }

    // A running distance follows a change of the unit mode; a typed target stays.
    Summary.Missions[0] = Running(1, 16, 0, 0);
    Summary.Missions[1] = Mission{};
    Settings.UnitMode = 0;
    Open();
    Type(1, QStringLiteral("12"));
    EXPECT_EQ(Target(0)->text(), QStringLiteral("16.000"));
    Settings.UnitMode = 1;
    page->SettingsChanged();
    EXPECT_EQ(Target(0)->text(), QStringLiteral("10.000"));
    EXPECT_EQ(TargetLabel(0)->text(), QStringLiteral("Target Distance(Mile)"));
    EXPECT_EQ(Target(1)->text(), QStringLiteral("12"));
    EXPECT_EQ(Written(), "");
}

TEST_F(MissionPage, EveryTextFollowsTheLanguage)
{
    struct Case {
        int language;
        const char *group, *kinds[4], *label, *run, *stop, *bar, *status;
    };
    const Case cases[] = {
        {0,
         "Mission/Target-B",
         {"Steps", "Distances", "Times", "KCals"},
         "Target Distance(Km)",
         "Start",
         "Stop",
         "25 % Compeleted",
         "Running 0 Days 1 Hours 0 Minutes"},
        {3,
         "Mission/Ziel-B",
         {"Schritte", "Strecke", "Zeit", "Kalorien"},
         "Ziel: Strecke (km)",
         "Start",
         "Stopp",
         "25 % erreicht",
         "Läuft seit 0 T. 1 Std. 0 Min."},
        {2,
         "任务/目标-B",
         {"步数", "距离", "时间", "卡路里"},
         "目标距离（公里）",
         "开始",
         "停止",
         "已完成 25%",
         "已进行 0 天 1 小时 0 分钟"},
    };
    // 70 cm x 3572 steps of 10 km: 25 %.
    Summary.Missions[1] = Running(1, 10, 3572, 0);
    clock.Tick = StartTick + 3600000;
    Open();
    for (const Case &c : cases) {
        Settings.Language = c.language;
        page->SettingsChanged();
        EXPECT_EQ(Group(1)->title(), QString::fromUtf8(c.group));
        EXPECT_EQ(Group(1)->accessibleName(), QString::fromUtf8(c.group));
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(Kind(1, k)->text(), QString::fromUtf8(c.kinds[k]));
            EXPECT_EQ(Kind(1, k)->accessibleName(), QString::fromUtf8(c.kinds[k]));
        }
        EXPECT_EQ(TargetLabel(1)->text(), QString::fromUtf8(c.label));
        EXPECT_EQ(Target(1)->accessibleName(), QString::fromUtf8(c.label));
        EXPECT_EQ(RunButton(1)->text(), QString::fromUtf8(c.run));
        EXPECT_EQ(RunButton(1)->accessibleName(), QString::fromUtf8(c.run));
        EXPECT_EQ(StopButton(1)->text(), QString::fromUtf8(c.stop));
        EXPECT_EQ(StopButton(1)->accessibleName(), QString::fromUtf8(c.stop));
        EXPECT_EQ(Bar(1)->WindowText(), QString::fromUtf8(c.bar));
        EXPECT_EQ(Bar(1)->accessibleName(), QString::fromUtf8(c.bar));
        EXPECT_EQ(Status(1)->text(), QString::fromUtf8(c.status));
        EXPECT_EQ(Status(1)->accessibleName(), QString::fromUtf8(c.status));
        // Mission A, idle, is renewed as well.
        EXPECT_EQ(Kind(0, 0)->text(), QString::fromUtf8(c.kinds[0]));
    }
    EXPECT_EQ(Written(), "");
}

TEST_F(MissionPage, ACollectionShowsAtOnceAndIsCongratulatedWhenItReachesTheGoal)
{
    Summary.Missions[0] = Running(0, 1000, 400, 5);
    Open();
    EXPECT_EQ(Bar(0)->Pos(), 40);
    // A collection: a text day file of 600 steps in ten minutes.
    const TempDir drive;
    drive.Write("20150603.txt", "10:00~10:09 600\n");
    StepArchive archive(Paths.WorkFolder);
    ProfileFile settingsFile(Paths.SettingsPath);
    ImportContext context{archive, settingsFile, Summary, Settings, {}, {}};
    ASSERT_EQ(ImportDayFiles(drive.Path(), context).Files, 1);
    EXPECT_EQ(Bar(0)->Pos(), 40); // not until the page is told
    EXPECT_TRUE(Notices().empty());

    page->DataChanged();
    EXPECT_EQ(Bar(0)->Pos(), 100);
    EXPECT_EQ(Bar(0)->WindowText(), QStringLiteral("100 % Compeleted"));
    const auto notices = Notices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].Text, u"You had completed the mission-A");
    EXPECT_EQ(ProfileFile(Paths.SettingsPath).ReadInt(Ini::Mission, "A_CurSteps", -1), 1000);
    // The end of the run and the device's arrival tell the pages again: no new notice
    // until the counters move or a setting changes.
    page->DataChanged();
    page->DataChanged();
    EXPECT_EQ(Notices().size(), 1u);
    page->SettingsChanged();
    EXPECT_EQ(Notices().size(), 2u);
}

// The main window at its default size on the missions page, in English, German and
// simplified Chinese: mission A running and B idle (build/screenshots/mission-<n>.png),
// then both running, B past its goal (mission-<n>-both.png).
TEST_F(MissionPage, ScreenshotsInThreeLanguages)
{
    const QString out = QStringLiteral(STRIDON_BINARY_DIR "/screenshots");
    QDir().mkpath(out);
    const std::string started = std::to_string(StartSeconds - (86400 + 2 * 3600 + 3 * 60));
    const std::string missionA = "A_Mode=1\nA_Status=1\nA_Goes=5.000000\nA_CurSteps=3572\n"
                                 "A_CurPeriodM=40\nA_StartTime=0\nA_StartClock=" +
                                 started + "\n";
    const struct {
        const char *suffix;
        std::string missionB;
    } states[] = {
        {"", "B_Mode=2\nB_Status=0\nB_Goes=0.000000\n"},
        {"-both", "B_Mode=2\nB_Status=1\nB_Goes=2.000000\nB_CurPeriodM=150\nB_StartTime=0\n"
                  "B_StartClock=" +
                      started + "\n"},
    };
    for (const auto &state : states) {
        for (int language : {0, 3, 2}) {
            dir.Write("Stridon2.INI", "[Advance]\nLanguage=" + std::to_string(language) +
                                          "\n[Personal]\nHeight=175\nWeight_g=70000\n"
                                          "StepSize=70\n[Mission]\n" +
                                          missionA + state.missionB);
            CMainDlg window;
            window.show();
            TabHost(window).SelectPage(CPageTabCtrl::MissionPage);
            QApplication::processEvents();
            ASSERT_EQ(Settings.Language, language);
            EXPECT_EQ(Summary.Missions[0].Status, 1);
            EXPECT_EQ(Lines(CutTexts(window)), "") << language << state.suffix;
            const QString name =
                QStringLiteral("%1/mission-%2%3.png").arg(out).arg(language).arg(state.suffix);
            EXPECT_TRUE(window.grab().save(name)) << name.toStdString();
        }
    }
}

} // namespace
