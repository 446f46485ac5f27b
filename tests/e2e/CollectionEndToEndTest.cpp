// The road from plug-in to archive, with the real main window (offscreen) on a
// simulator folder: plug notifications, discovery, the collection run, the imports, the
// fetch log, the marker file and the settings read, as the program runs them.
#include "app/AddedTexts.h"
#include "app/DialogService.h"
#include "app/MessageCatalogue.h"
#include "app/Msg.h"
#include "app/ProfileFile.h"
#include "app/ShellHooks.h"
#include "app/WorkPaths.h"
#include "archive/AppendFetchLog.h"
#include "archive/MonthBuffer.h"
#include "archive/StepArchive.h"
#include "device/MarkerFile.h"
#include "device/RunExternalTool.h"
#include "platform/Clock.h"
#include "platform/FileIo.h"
#include "platform/PlatformLayer.h"
#include "platform/sim/firmware/DeviceMemory.h"
#include "platform/sim/firmware/DeviceSimulator.h"
#include "platform/sim/firmware/SimulatedDevice.h"
#include "state/DeviceSettingsRecord.h"
#include "state/DeviceState.h"
#include "state/SettingsValues.h"
#include "state/SummaryMissions.h"
#include "support/Controls.h"
#include "support/ProgramStateGuard.h"
#include "support/RecordingDesktop.h"
#include "support/RecordingLog.h"
#include "support/TempDir.h"
#include "ui/CMainDlg.h"
#include "ui/CPageTabCtrl.h"
#include "ui/MainWindowControls.h"
#include "ui/WhenShown.h"
#include "ui/controls/CColorLabel.h"
#include "ui/controls/CMonthCalendar.h"
#include "ui/dialogs/CNoticeDlg.h"
#include "ui/dialogs/CQuestionDlg.h"
#include "ui/report/CReportList.h"
#include "ui/report/CReportPage.h"
#include "ui/report/ReportPageControls.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <span>

namespace fs = std::filesystem;

namespace
{

// A text day file: 08:00 to 08:09 with 100 steps (10 a minute), 12:30 to 12:31 with 7.
constexpr char TextDay[] = "8:00~8:09 100\n12:30~12:31 7\n";

// A binary day file with 5 steps at 06:00 and 300 at 23:59.
std::string BinaryDay()
{
    std::string bytes(3072, '\0');
    auto put = [&](int hour, int minute, int steps) {
        const size_t at = (hour / 4) * 512 + (hour % 4) * 120 + minute * 2;
        bytes[at] = static_cast<char>(steps >> 8);
        bytes[at + 1] = static_cast<char>(steps & 0xFF);
    };
    put(6, 0, 5);
    put(23, 59, 300);
    return bytes;
}

HourSteps Hour(int year, int month, int day, int hour, std::initializer_list<std::pair<int, int>> m)
{
    HourSteps h;
    h.Year = year;
    h.Month = month;
    h.Day = day;
    h.Hour = hour;
    for (auto [minute, steps] : m)
        h.Minutes[minute] = static_cast<uint16_t>(steps);
    return h;
}

// Forty hours of a paged Q7 in 2026, from the evening of 31 March into 2 April: more
// than the low pages hold, so they lie on the pages from 96 on.
std::vector<HourSteps> Hours2026()
{
    std::vector<HourSteps> hours;
    for (int n = 0; n < 40; ++n) {
        const int hour = 20 + n;
        const int day = hour < 24 ? 31 : 1 + (hour - 24) / 24;
        hours.push_back(Hour(2026, hour < 24 ? 3 : 4, day, hour % 24,
                             {{0, 10 + n}, {1, 10 + n}, {30, 2 * n + 1}}));
    }
    return hours;
}

int StepsOf(const std::vector<HourSteps> &hours)
{
    int steps = 0;
    for (const HourSteps &hour : hours) {
        for (const uint16_t count : hour.Minutes)
            steps += count;
    }
    return steps;
}

class CollectionRoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Paths = MakeWorkPaths(work.Path());
        Settings = SettingsValues();
        Summary = SummaryMissions();
        Device = DeviceState();
        FetchLogLastAttempt = 0;
        ExternalToolLastStart = 0;
        DialogService::SetUnattended(true);
    }
    void TearDown() override
    {
        window.reset();
        desktop.reset();
        layer.reset();
    }

    // The settings file as the user options page would have left it.
    void Options(const std::string &advance)
    {
        work.Write("Stridon2.INI", "[Advance]\nAutoUpgrade=0\n" + advance +
                                       "[Personal]\nHeight=170\nWeight_g=65000\nStepSize=70\n");
    }

    // Starts the program's window on the simulator folder and runs its first search.
    // A window on an empty working folder and simulator, for each case of a table.
    void OpenAfresh(const std::string &advance)
    {
        window.reset();
        layer.reset();
        fs::remove_all(work.Path());
        fs::remove_all(sim.Path());
        fs::create_directories(work.Path());
        Summary = SummaryMissions();
        Device = DeviceState();
        Options(advance);
        Open();
    }

    void Open()
    {
        layer = PlatformLayer::Simulator(sim.Path());
        // Programs are not really started: the desktop only records them.
        desktop = std::make_unique<RecordingDesktop>();
        window = std::make_unique<CMainDlg>();
        window->WatchDevices(layer->Changes());
        window->show();
        window->OnTimer(99);
    }

    // Takes the plug or unplug into account now (the watcher would a moment later).
    void Notice() { layer->Changes().CheckNow(); }

    // A Q7 driven by its own commands; drive 0: a disk without drive letter.
    static SimulatedDevice VendorDevice(const char *name, char drive, char variant)
    {
        SimulatedDevice device;
        device.Name = name;
        device.Drive = drive;
        device.Variant = variant;
        return device;
    }

    // Plugs the device in, with hours in its memory, and takes the plug into account.
    bool PlugIn(const SimulatedDevice &device, std::span<const HourSteps> hours = {})
    {
        if (!hours.empty() && !WriteDeviceMemory(sim.Path(), device, hours))
            return false;
        if (!WriteSimulatedDevice(sim.Path(), device))
            return false;
        Notice();
        return true;
    }

    MonthBuffer Month(int year, int month)
    {
        MonthBuffer buffer;
        StepArchive(work.Path()).ReadMonth(year, month, buffer);
        return buffer;
    }

    std::u16string StatusText() const
    {
        return FindControl<CColorLabel>(*window, CMainDlg::StatusLineId).text().toStdU16String();
    }
    std::u16string LabelText() const
    {
        return FindControl<CColorLabel>(*window, CMainDlg::DeviceLabelId).text().toStdU16String();
    }

    std::vector<DialogRequest> Requests(DialogKind kind) const
    {
        std::vector<DialogRequest> found;
        for (const auto &request : DialogService::Log()) {
            if (request.Kind == kind)
                found.push_back(request);
        }
        return found;
    }

    DeviceSimulator &Firmware() { return static_cast<DeviceSimulator &>(layer->Commands()); }

    // Runs the window modally, plugs `device` in, and presses Escape once while its
    // collection runs (the run lets the window's events through). True when the key came
    // during the run; `result` is what the window's modal loop gave.
    bool EscapeDuringTheCollection(const SimulatedDevice &device, std::span<const HourSteps> hours,
                                   int &result)
    {
        layer = PlatformLayer::Simulator(sim.Path());
        desktop = std::make_unique<RecordingDesktop>();
        window = std::make_unique<CMainDlg>();
        window->WatchDevices(layer->Changes());
        if (beforeRun)
            beforeRun();
        QTimer::singleShot(0, window.get(), [&] { EXPECT_TRUE(PlugIn(device, hours)); });
        bool pressedWhileCollecting = false;
        QTimer stray;
        QObject::connect(&stray, &QTimer::timeout, [&] {
            if (Device.CollectionActive && !pressedWhileCollecting) {
                pressedWhileCollecting = true;
                QTest::keyClick(window.get(), Qt::Key_Escape);
                if (afterEscape)
                    afterEscape();
            }
        });
        stray.start(0);
        result = window->exec();
        return pressedWhileCollecting;
    }

    // Every visible question or notice window.
    static std::vector<QDialog *> OpenMessageWindows()
    {
        std::vector<QDialog *> open;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<CPictureMessageDlg *>(widget);
                dialog && dialog->isVisible())
                open.push_back(dialog);
        }
        return open;
    }

    // Lets the events run until `done`; false when that took more than a minute.
    static bool RunUntil(const std::function<bool()> &done)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }

    std::function<void()> beforeRun;   // what a test does once the window is made
    std::function<void()> afterEscape; // what a test does right after the Escape

    ProgramStateGuard guard;
    TempDir work;
    TempDir sim;
    std::unique_ptr<PlatformLayer> layer;
    std::unique_ptr<RecordingDesktop> desktop;
    std::unique_ptr<CMainDlg> window;
};

} // namespace

TEST_F(CollectionRoad, FileDeviceWithAutoConfirmEndsInTheArchive)
{
    Options("AutoConfirm=1\nFetchingLog=1\nExtraEXE=1\nExtraEXEFileName=/opt/tool/run\n");
    Open();
    EXPECT_EQ(LabelText(), GetMessageText(0, Msg::NoDevice));

    sim.Write("drives/E/20150527.txt", TextDay);
    sim.Write("drives/E/20150528.PSO", BinaryDay());
    sim.Write("drives/E/CLOCK.TXT", "Sped=6\n");
    sim.Write("drives/E/notes.doc", "kept");
    Notice();

    const MonthBuffer may = Month(2015, 5);
    for (int minute = 8 * 60; minute < 8 * 60 + 10; ++minute)
        EXPECT_EQ(may.Cell(27, minute), 10) << minute;
    EXPECT_EQ(may.Cell(27, 8 * 60 + 10), 0);
    EXPECT_EQ(may.Cell(27, 12 * 60 + 30), 4);
    EXPECT_EQ(may.Cell(27, 12 * 60 + 31), 3);
    EXPECT_EQ(may.Cell(28, 6 * 60), 5);
    EXPECT_EQ(may.Cell(28, 23 * 60 + 59), 300);
    EXPECT_EQ(Summary.TotalSteps, 100 + 7 + 5 + 300);
    EXPECT_EQ(Summary.TotalPeriod, 10 + 2 + 2);

    // No day file is left on the device, the rest is; the marker is there.
    EXPECT_FALSE(fs::exists(sim / "drives/E/20150527.txt"));
    EXPECT_FALSE(fs::exists(sim / "drives/E/20150528.PSO"));
    EXPECT_TRUE(fs::exists(sim / "drives/E/notes.doc"));
    EXPECT_TRUE(fs::exists(sim / "drives/E/VUDEVAZO.DAT"));
    EXPECT_EQ(TempDir::Read(sim / "drives/E/VUDEVAZO.DAT"),
              MarkerFileContent('E', MarkerForm::Collection));

    // One fetch-log record with the collection's steps; the tool started once.
    const std::string log = TempDir::Read(Paths.FetchLogPath);
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1);
    EXPECT_NE(log.find(":412 "), std::string::npos) << log;
    EXPECT_EQ(desktop->Started, std::vector<std::string>{"/opt/tool/run"});

    EXPECT_TRUE(Requests(DialogKind::Question).empty());
    EXPECT_EQ(DeviceSettings.Sped, 6); // CLOCK.TXT was read
    EXPECT_EQ(Device.CurrentDrive, 'E');
    EXPECT_FALSE(Device.VendorDevice);
    EXPECT_EQ(Device.DisplayMode, 0);
    EXPECT_TRUE(Device.DeviceSeen);
    EXPECT_EQ(Device.CollectingDrive, 0);
    EXPECT_EQ(StatusText(), u" >>> Collecting E: Complete <<<");
    EXPECT_NE(LabelText().find(u"(E:)"), std::u16string::npos);
}

TEST_F(CollectionRoad, ReportShowsWhatTheCollectionBrought)
{
    Options("AutoConfirm=1\n");
    Open();
    Calendar(*window).setSelectedDate(QDate(2015, 5, 20));
    auto *report = qobject_cast<CReportPage *>(TabHost(*window).Page(0));
    ASSERT_NE(report, nullptr);
    ASSERT_EQ(report->ReportMode(), 0); // the month report
    ASSERT_EQ(ReportList(*report).GetItemCount(), 0);

    sim.Write("drives/E/20150527.txt", TextDay);
    Notice();
    ASSERT_EQ(ReportList(*report).GetItemCount(), 1);
    EXPECT_EQ(ReportList(*report).GetItemText(0, 1), QStringLiteral("2015/05/27"));
    EXPECT_EQ(ReportList(*report).GetItemText(0, 2).trimmed(), QStringLiteral("107"));
}

TEST_F(CollectionRoad, AnsweringNoKeepsTheDayFilesButReadsTheClockFile)
{
    Options("AutoConfirm=0\nFetchingLog=1\n");
    Open();
    DialogService::PreAnswer(Answer::No);
    sim.Write("drives/F/20150527.txt", TextDay);
    sim.Write("drives/F/CLOCK.TXT", "Sped=3\nHMod=1\n");
    Notice();

    const auto questions = Requests(DialogKind::Question);
    // The arrival handler asks; the general handler's search finds the same device and
    // leaves it alone.
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].Title, GetMessageText(0, Msg::DataCollection));
    EXPECT_NE(questions[0].Text.find(u"Disk-F"), std::u16string::npos);
    EXPECT_TRUE(fs::exists(sim / "drives/F/20150527.txt"));
    EXPECT_TRUE(fs::exists(sim / "drives/F/VUDEVAZO.DAT"));
    EXPECT_EQ(Summary.TotalSteps, 0);
    EXPECT_FALSE(fs::exists(Paths.FetchLogPath));
    EXPECT_EQ(DeviceSettings.Sped, 3);
    EXPECT_EQ(DeviceSettings.HMod, 1);
}

TEST_F(CollectionRoad, VendorDeviceWithPagesShowsTheClockMessage)
{
    Options("AutoConfirm=1\n");
    Open();
    SimulatedDevice device = VendorDevice("watch", 'G', 'A');
    device.ClockOffsetSeconds = 42;
    const HourSteps hours[] = {Hour(2015, 5, 27, 9, {{0, 40}, {1, 41}, {59, 7}})};
    ASSERT_TRUE(PlugIn(device, hours));

    const MonthBuffer may = Month(2015, 5);
    // Pages carry two-minute values: v div 2, then v div 2 + v mod 2.
    EXPECT_EQ(may.Cell(27, 9 * 60), 40);
    EXPECT_EQ(may.Cell(27, 9 * 60 + 1), 41);
    EXPECT_EQ(may.Cell(27, 9 * 60 + 58), 3);
    EXPECT_EQ(may.Cell(27, 9 * 60 + 59), 4);
    EXPECT_EQ(Summary.TotalSteps, 88);
    EXPECT_TRUE(Device.VendorDevice);
    EXPECT_EQ(Device.CurrentDrive, 'G');
    EXPECT_EQ(Device.DisplayMode, 1);

    // The clock message of each run's status read names the device and its time.
    const auto messages = Requests(DialogKind::Message);
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages[0].Text.find(u"G:"), std::u16string::npos);
    EXPECT_NE(messages[0].Text.find(u"Q7A"), std::u16string::npos);
    // The device forgot what it handed over.
    const auto again = Firmware().Log();
    EXPECT_FALSE(again.empty());
}

TEST_F(CollectionRoad, PagedDeviceOf2026EndsInTheArchiveBeforeItIsEmptied)
{
    Options("AutoConfirm=1\nFetchingLog=1\n");
    Open();
    const SimulatedDevice device = VendorDevice("watch", 'G', 'A');
    const std::vector<HourSteps> hours = Hours2026();
    ASSERT_TRUE(WriteDeviceMemory(sim.Path(), device, hours));
    const std::string memory = TempDir::Read(sim / "devices/watch.pages");
    ASSERT_FALSE(memory.empty());

    // While the archive cannot be written, the device keeps everything it holds.
    FileIo::FailAfter(0, true);
    ASSERT_TRUE(PlugIn(device));
    FileIo::ClearFaults();
    EXPECT_EQ(TempDir::Read(sim / "devices/watch.pages"), memory);
    EXPECT_EQ(Summary.TotalSteps, 0);
    EXPECT_FALSE(fs::exists(StepArchive(work.Path()).MonthPath(2026, 4)));

    // Plugged in again, its steps reach the archive, and only then is it emptied.
    fs::remove_all(sim / "drives/G");
    Notice();
    ASSERT_TRUE(PlugIn(device));
    const MonthBuffer march = Month(2026, 3);
    const MonthBuffer april = Month(2026, 4);
    EXPECT_EQ(march.Cell(31, 20 * 60), 10);
    EXPECT_EQ(march.Cell(31, 20 * 60 + 1), 10);
    EXPECT_EQ(march.Cell(31, 20 * 60 + 30), 0); // 1 step: 0 and 1 over two minutes
    EXPECT_EQ(march.Cell(31, 20 * 60 + 31), 1);
    EXPECT_EQ(april.Cell(1, 0), 14);       // the fifth of the forty hours
    EXPECT_EQ(april.Cell(2, 11 * 60), 49); // the last one
    EXPECT_EQ(april.Cell(2, 11 * 60 + 30), 39);
    EXPECT_EQ(april.Cell(2, 11 * 60 + 31), 40);
    EXPECT_EQ(Summary.TotalSteps, StepsOf(hours));
    EXPECT_EQ(TempDir::Read(sim / "devices/watch.pages"), "");
    const std::string log = TempDir::Read(Paths.FetchLogPath);
    EXPECT_NE(log.find(":" + std::to_string(StepsOf(hours)) + " "), std::string::npos) << log;
}

TEST_F(CollectionRoad, FetchLogIsTheSameUnderEveryLocale)
{
    FakeClock clock;
    clock.Tick = 100000;
    clock.Time = 1775030400; // 2026-04-01 08:00 UTC
    Clock::Install(&clock);
    const std::string before = std::setlocale(LC_ALL, nullptr);
    // The same collection from the start, in a working and a simulator folder of its own.
    const auto collectUnder = [&](const char *locale) -> std::optional<std::string> {
        if (!std::setlocale(LC_ALL, locale))
            return std::nullopt;
        window.reset();
        layer.reset();
        for (const fs::path &folder : {work.Path(), sim.Path()}) {
            for (const auto &entry : fs::directory_iterator(folder))
                fs::remove_all(entry.path());
        }
        Summary = SummaryMissions();
        Settings = SettingsValues();
        Device = DeviceState();
        FetchLogLastAttempt = 0;
        Options("AutoConfirm=1\nFetchingLog=1\n[Current]\nUnitMode=1\n");
        Open();
        const std::vector<HourSteps> hours = Hours2026();
        const bool plugged = PlugIn(VendorDevice("watch", 'G', 'A'), hours);
        std::setlocale(LC_ALL, before.c_str());
        if (!plugged || !fs::exists(Paths.FetchLogPath))
            return std::string();
        return TempDir::Read(Paths.FetchLogPath);
    };
    const auto plain = collectUnder("C.UTF-8");
    ASSERT_TRUE(plain);
    EXPECT_NE(plain->find("(Mile):"), std::string::npos) << *plain;
    EXPECT_NE(plain->find('.'), std::string::npos) << *plain;
    const auto german = collectUnder("de_DE.UTF-8");
    Clock::Install(nullptr);
    if (!german)
        GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed (scripts/setup generates it)";
    EXPECT_EQ(*german, *plain);
}

TEST_F(CollectionRoad, OnePlugInIsAskedAboutOnce)
{
    Options("AutoConfirm=0\n");
    Open();
    const HourSteps hours[] = {Hour(2015, 5, 27, 9, {{0, 40}})};
    DialogService::PreAnswer(Answer::Yes);
    ASSERT_TRUE(PlugIn(VendorDevice("watch", 'G', 'A'), hours));
    EXPECT_EQ(Requests(DialogKind::Question).size(), 1u);
    EXPECT_EQ(Requests(DialogKind::Message).size(), 1u); // the clock message
    EXPECT_EQ(Summary.TotalSteps, 40);

    // Further notifications still search and find it, without asking again.
    window->OnDeviceChange({HotplugEvent::Other, 0});
    EXPECT_EQ(Device.CurrentDrive, 'G');
    EXPECT_TRUE(Device.VendorDevice);
    EXPECT_EQ(Requests(DialogKind::Question).size(), 1u);
    EXPECT_EQ(Requests(DialogKind::Message).size(), 1u);

    // A second device is found and asked about, once.
    DialogService::PreAnswer(Answer::Yes);
    sim.Write("drives/H/20150527.txt", TextDay);
    Notice();
    auto questions = Requests(DialogKind::Question);
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_NE(questions[1].Text.find(u"Disk-H"), std::u16string::npos);
    EXPECT_FALSE(fs::exists(sim / "drives/H/20150527.txt"));

    // Unplugged and plugged in again, the first one is asked about again.
    fs::remove_all(sim / "drives/G");
    Notice();
    DialogService::PreAnswer(Answer::No);
    fs::create_directories(sim / "drives/G");
    Notice();
    questions = Requests(DialogKind::Question);
    ASSERT_EQ(questions.size(), 3u);
    EXPECT_NE(questions[2].Text.find(u"Disk-G"), std::u16string::npos);
    EXPECT_EQ(Requests(DialogKind::Message).size(), 2u);
}

// The desktop mounts a disk a moment after it appears: the Q7 is first found as a bare
// disk, then at a drive letter, and is still the device asked about once.
TEST_F(CollectionRoad, ADeviceMountedOrUnmountedAfterItsQuestionIsNotAskedAboutAgain)
{
    Options("AutoConfirm=0\n");
    Open();
    SimulatedDevice watch = VendorDevice("watch", 0, 'A');
    const HourSteps hours[] = {Hour(2015, 5, 27, 9, {{0, 40}})};
    DialogService::PreAnswer(Answer::Yes);
    ASSERT_TRUE(PlugIn(watch, hours));
    ASSERT_EQ(Requests(DialogKind::Question).size(), 1u);
    EXPECT_EQ(Summary.TotalSteps, 40);

    watch.Drive = 'G';
    ASSERT_TRUE(PlugIn(watch)); // mounted
    EXPECT_EQ(Device.CurrentDrive, 'G');
    watch.Drive = 0;
    fs::remove_all(sim / "drives/G");
    ASSERT_TRUE(PlugIn(watch)); // unmounted, still plugged in
    EXPECT_EQ(Device.CurrentDrive, '*');
    EXPECT_EQ(Requests(DialogKind::Question).size(), 1u);
    EXPECT_EQ(Requests(DialogKind::Message).size(), 1u); // the clock, once

    // Unplugged and plugged in again, it is asked about again.
    fs::remove(sim / "devices/watch.ini");
    Notice();
    DialogService::PreAnswer(Answer::No);
    ASSERT_TRUE(PlugIn(watch));
    EXPECT_EQ(Requests(DialogKind::Question).size(), 2u);
}

TEST_F(CollectionRoad, SearchPassesOverACollectedDeviceToFindAnother)
{
    Options("AutoConfirm=0\n");
    Open();
    DialogService::PreAnswer(Answer::Yes);
    sim.Write("drives/E/20150527.txt", TextDay);
    Notice();
    ASSERT_EQ(Requests(DialogKind::Question).size(), 1u);

    // A Q7 without drive letter comes with no arrival of a letter; the search passes
    // over E, which it has already collected, and finds it.
    DialogService::PreAnswer(Answer::Yes);
    const HourSteps hours[] = {Hour(2026, 11, 30, 0, {{3, 10}})};
    ASSERT_TRUE(PlugIn(VendorDevice("bare", 0, 'E'), hours));
    const auto questions = Requests(DialogKind::Question);
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_NE(questions[1].Text.find(u"Disk-*"), std::u16string::npos);
    EXPECT_EQ(Month(2026, 11).Cell(30, 0), 2);
    EXPECT_EQ(Requests(DialogKind::Message).size(), 1u);

    // Neither is asked about again while both stay plugged in.
    window->OnDeviceChange({HotplugEvent::Other, 0});
    window->OnDeviceChange({HotplugEvent::Other, 0});
    EXPECT_EQ(Requests(DialogKind::Question).size(), 2u);
    EXPECT_EQ(Requests(DialogKind::Message).size(), 1u);
    EXPECT_NE(Device.CurrentDrive, 0);
}

TEST_F(CollectionRoad, VariantEDeviceWithRecords)
{
    Options("AutoConfirm=1\n");
    Open();
    const HourSteps hours[] = {Hour(2026, 12, 5, 7, {{0, 50}, {4, 50}}),
                               Hour(2026, 12, 5, 13, {{10, 99}})};
    ASSERT_TRUE(PlugIn(VendorDevice("q7e", 'E', 'E'), hours));

    // Five-minute values: four minutes of v div 5, the fifth with the rest.
    const MonthBuffer december = Month(2026, 12);
    EXPECT_EQ(december.Cell(5, 7 * 60), 20);
    EXPECT_EQ(december.Cell(5, 7 * 60 + 4), 20);
    EXPECT_EQ(december.Cell(5, 13 * 60 + 10), 19);
    EXPECT_EQ(december.Cell(5, 13 * 60 + 14), 23);
    EXPECT_EQ(Summary.TotalSteps, 199);
    EXPECT_EQ(Device.VariantLetter, 'E');
    EXPECT_FALSE(Requests(DialogKind::Message).empty());
}

TEST_F(CollectionRoad, DeviceWithoutDriveLetter)
{
    Options("AutoConfirm=1\n");
    Open();
    std::vector<std::u16string> texts;
    ShellHooks hooks = ShellHooks::Current();
    hooks.StatusLine = [&texts, shown = hooks.StatusLine](std::u16string_view text) {
        texts.emplace_back(text);
        shown(text);
    };
    ShellHooks::Install(hooks);
    const HourSteps hours[] = {Hour(2026, 11, 30, 0, {{3, 10}})};
    ASSERT_TRUE(PlugIn(VendorDevice("bare", 0, 'E'), hours));

    for (int minute = 0; minute < 5; ++minute)
        EXPECT_EQ(Month(2026, 11).Cell(30, minute), 2);
    EXPECT_EQ(Device.CurrentDrive, '*');
    EXPECT_EQ(LabelText().find(u"("), std::u16string::npos);
    EXPECT_NE(LabelText().find(u"Q7"), std::u16string::npos);
    EXPECT_NE(std::find(texts.begin(), texts.end(), u" Collecting data from Disk-*:"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), u" >>> Collecting *: Complete <<<"),
              texts.end());
}

TEST_F(CollectionRoad, RemovalClearsTheDeviceAndTheLabel)
{
    Options("AutoConfirm=1\n");
    Open();
    ASSERT_TRUE(PlugIn(VendorDevice("watch", 'E', 'A')));
    ASSERT_EQ(Device.CurrentDrive, 'E');
    ASSERT_NE(Device.DeviceHandle, InvalidDeviceHandle);

    fs::remove_all(sim / "drives/E");
    Notice();
    EXPECT_EQ(Device.CurrentDrive, 0);
    EXPECT_FALSE(Device.VendorDevice);
    EXPECT_EQ(Device.DeviceHandle, InvalidDeviceHandle);
    EXPECT_EQ(Firmware().OpenHandleCount(), 0u);
    EXPECT_EQ(LabelText(), GetMessageText(0, Msg::NoDevice));
    EXPECT_EQ(StatusText(), u" Remove Disk-E: done");
}

TEST_F(CollectionRoad, DeviceVanishingMidTransferLosesNothing)
{
    Options("AutoConfirm=1\n");
    Open();
    const SimulatedDevice device = VendorDevice("q7e", 'E', 'E');
    std::vector<HourSteps> hours;
    for (int day = 1; day <= 4; ++day)
        hours.push_back(Hour(2026, 10, day, 8, {{0, 100}}));
    ASSERT_TRUE(WriteDeviceMemory(sim.Path(), device, hours));
    const std::string memory = TempDir::Read(sim / "devices/q7e.records");
    SimFault fault;
    fault.Kind = SimFaultKind::Vanish;
    fault.Command = SimCommand::ReadRecord;
    fault.After = 2;
    layer = PlatformLayer::Simulator(sim.Path()); // fresh firmware for the fault
    Desktop::Install(desktop.get());
    window->WatchDevices(layer->Changes());
    Firmware().InjectFault(fault);
    ASSERT_TRUE(PlugIn(device));

    // A transfer cut short is not taken: the device still holds all of it, so taking
    // what came over would count it twice when it is plugged in again.
    EXPECT_FALSE(fs::exists(StepArchive(work.Path()).MonthPath(2026, 10)));
    EXPECT_EQ(Summary.TotalSteps, 0);
    EXPECT_EQ(TempDir::Read(sim / "devices/q7e.records"), memory);
    EXPECT_EQ(Device.CollectingDrive, 0);
    EXPECT_FALSE(Device.CollectionActive);
    EXPECT_FALSE(Requests(DialogKind::Message).empty()); // text 79

    // Plugged in again, everything comes over, once.
    Firmware().ClearFaults();
    fs::remove_all(sim / "drives/E");
    Notice();
    ASSERT_TRUE(PlugIn(device));
    const MonthBuffer october = Month(2026, 10);
    for (int day = 1; day <= 4; ++day)
        EXPECT_EQ(october.Cell(day, 8 * 60 + 4), 20) << day;
    EXPECT_EQ(Summary.TotalSteps, 400);
    EXPECT_EQ(TempDir::Read(sim / "devices/q7e.records"), "");
}

TEST_F(CollectionRoad, AFullDiskLeavesTheArchiveAsItWasAndSaysSo)
{
    // Every write after the n-th fails, for every n of a whole collection.
    const auto plugFileDevice = [this] {
        for (int day = 1; day <= 3; ++day)
            sim.Write("drives/E/2015052" + std::to_string(day) + ".txt", TextDay);
        sim.Write("drives/E/20150601.PSO", BinaryDay());
        Notice();
    };
    Options("AutoConfirm=1\n");
    Open();
    FileIo::ClearFaults();
    plugFileDevice();
    ASSERT_EQ(Summary.TotalSteps, 3 * 107 + 305);
    const int writes = FileIo::OperationCount();
    int full = 0;
    for (int n = 0; n < writes; ++n) {
        SCOPED_TRACE("disk full after " + std::to_string(n) + " writes");
        OpenAfresh("AutoConfirm=1\n");
        FileIo::DiskFullAfter(n);
        plugFileDevice();
        FileIo::ClearFaults();
        if (Summary.TotalSteps != 0)
            continue; // the disk filled only after the collection was safely in the archive
        // The archive and the counters are as before; the device keeps every day file.
        EXPECT_FALSE(fs::exists(work / "Data/Pasu201505.BIN"));
        EXPECT_FALSE(fs::exists(work / "Data/Pasu201506.BIN"));
        EXPECT_FALSE(fs::exists(work / "Stridon2.journal"));
        EXPECT_EQ(ProfileFile(Paths.SettingsPath).ReadInt("Summary", "TotalSteps", 0), 0);
        EXPECT_EQ(ProfileFile(Paths.SettingsPath).ReadInt("Summary", "TotalPeriod", 0), 0);
        EXPECT_TRUE(fs::exists(sim / "drives/E/20150521.txt"));
        EXPECT_TRUE(fs::exists(sim / "drives/E/20150601.PSO"));
        std::u16string said = GetAddedText(0, AddedText::ArchiveNotWritten);
        said.replace(said.find(u"%1"), 2, u"No space left on device");
        EXPECT_EQ(StatusText(), said);
        std::error_code ec;
        for (const auto &entry : fs::directory_iterator(work.Path() / "Data", ec))
            EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
        ++full;
    }
    // It filled before the collection was in the archive at each of its nine writes: the
    // four local copies, and the two months, settings, record and journal beside them.
    EXPECT_GE(full, 9);
}

// After a plug-in the device is searched for again and found again; the status line
// keeps what its collection said, above all when the archive could not take the data.
TEST_F(CollectionRoad, StatusLineKeepsWhatTheCollectionSaidWhenTheDeviceIsFoundAgain)
{
    std::u16string notWritten = GetAddedText(0, AddedText::ArchiveNotWritten);
    notWritten.replace(notWritten.find(u"%1"), 2, u"No space left on device");
    const struct {
        const char *name;
        bool diskFull;
        std::u16string said;
    } cases[] = {
        {"collected", false, u" >>> Collecting G: Complete <<<"},
        {"archive not written", true, notWritten},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        OpenAfresh("AutoConfirm=1\n");
        if (c.diskFull)
            FileIo::DiskFullAfter(0);
        const HourSteps hours[] = {Hour(2015, 5, 27, 9, {{0, 40}})};
        ASSERT_TRUE(PlugIn(VendorDevice("watch", 'G', 'A'), hours));
        EXPECT_EQ(StatusText(), c.said);
        // Any later notification finds it again, and says nothing new about it.
        window->OnDeviceChange({HotplugEvent::Other, 0});
        FileIo::ClearFaults();
        EXPECT_EQ(Device.CurrentDrive, 'G');
        EXPECT_EQ(StatusText(), c.said);
        EXPECT_EQ(Summary.TotalSteps, c.diskFull ? 0 : 40);
    }
}

TEST_F(CollectionRoad, SecondDeviceDuringAQuestionIsCollectedAfterTheFirst)
{
    Options("AutoConfirm=0\n");
    Open();
    DialogService::SetUnattended(false);
    std::vector<char> asked; // the drive each question was about, in order
    bool plugged = false;
    DialogService::Install([&](const DialogRequest &request) {
        DialogAnswer answer;
        if (request.Kind != DialogKind::Question)
            return answer;
        asked.push_back(static_cast<char>(request.Text[request.Text.find(u"Disk-") + 5]));
        if (!plugged) {
            // While the first question is open, a second device arrives.
            plugged = true;
            sim.Write("drives/F/20150601.txt", TextDay);
            Notice();
            EXPECT_EQ(Device.CollectingDrive, 'E');
            EXPECT_TRUE(fs::exists(sim / "drives/F/20150601.txt")); // not collected inside
        }
        answer.Result = Answer::Yes;
        return answer;
    });
    sim.Write("drives/E/20150527.txt", TextDay);
    Notice();

    ASSERT_GE(asked.size(), 2u);
    EXPECT_EQ(asked[0], 'E');
    // F is asked about once, and only after the question about E was answered.
    EXPECT_EQ(std::count(asked.begin(), asked.end(), 'F'), 1);
    EXPECT_FALSE(fs::exists(sim / "drives/E/20150527.txt"));
    EXPECT_FALSE(fs::exists(sim / "drives/F/20150601.txt"));
    EXPECT_EQ(Month(2015, 6).Cell(1, 8 * 60), 10);
    EXPECT_EQ(Month(2015, 5).Cell(27, 8 * 60), 10);
}

// The disk asked about is pulled while the question is open and another takes its
// letter: the Yes was for the disk that went. Nothing is taken from, deleted on or
// written to the new one; it is asked about on its own.
TEST_F(CollectionRoad, AnswerForADiskPulledDuringTheQuestionDoesNotReachTheNextDisk)
{
    Options("AutoConfirm=0\n");
    Open();
    DialogService::SetUnattended(false);
    int questions = 0;
    DialogService::Install([&](const DialogRequest &request) {
        DialogAnswer answer;
        if (request.Kind != DialogKind::Question)
            return answer;
        if (++questions == 1) {
            fs::remove_all(sim / "drives/E");
            Notice();
            sim.Write("drives/E/20150601.txt", TextDay);
            Notice();
            answer.Result = Answer::Yes;
        } else {
            // The new disk, asked about on its own: the first run left it untouched.
            EXPECT_FALSE(fs::exists(sim / "drives/E" / MarkerFileName));
            answer.Result = Answer::No;
        }
        return answer;
    });
    sim.Write("drives/E/20150527.txt", TextDay);
    Notice();

    EXPECT_EQ(questions, 2);
    EXPECT_EQ(Summary.TotalSteps, 0);
    EXPECT_TRUE(fs::exists(sim / "drives/E/20150601.txt")) << "taken from the new disk";
}

// A Q7 pulled while its question is open: the Yes that follows reaches no device. The
// user is not told that a collection failed, nor that it completed; plugged in again,
// it is asked about again and collected. One only unmounted meanwhile is still there,
// and collected through its own commands.
TEST_F(CollectionRoad, YesForAQ7PulledDuringItsQuestionTakesNothing)
{
    const struct {
        const char *name;
        bool pulled;
    } cases[] = {{"pulled", true}, {"unmounted", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DialogService::Reset();
        OpenAfresh("AutoConfirm=0\n");
        DialogService::SetUnattended(false);
        SimulatedDevice watch = VendorDevice("watch", 'E', 'E');
        int questions = 0;
        DialogService::Install([&](const DialogRequest &request) {
            DialogAnswer answer{Answer::Ok, {}};
            if (request.Kind != DialogKind::Question)
                return answer;
            if (++questions == 1) {
                fs::remove_all(sim / "drives/E");
                if (!c.pulled) {
                    watch.Drive = 0;
                    WriteSimulatedDevice(sim.Path(), watch);
                }
                Firmware().ClearLog();
                Notice();
            }
            answer.Result = Answer::Yes;
            return answer;
        });
        const HourSteps hours[] = {Hour(2015, 5, 27, 9, {{0, 40}})};
        ASSERT_TRUE(PlugIn(watch, hours));
        EXPECT_EQ(questions, 1);
        EXPECT_FALSE(Device.CollectionActive);
        if (!c.pulled) {
            EXPECT_EQ(Summary.TotalSteps, 40);
            EXPECT_EQ(TempDir::Read(sim / "devices/watch.records"), "");
            continue;
        }
        EXPECT_TRUE(Requests(DialogKind::Message).empty()) << "an error or clock message";
        // The rest of the run sends the device that went no command, its status read
        // included.
        for (const SimLogEntry &sent : Firmware().Log())
            EXPECT_NE(sent.Device, "watch") << "command " << static_cast<int>(sent.Command);
        EXPECT_EQ(StatusText(), u" Remove Disk-E: done");
        EXPECT_EQ(Summary.TotalSteps, 0);

        fs::create_directories(sim / "drives/E");
        Notice();
        EXPECT_EQ(questions, 2);
        EXPECT_EQ(Summary.TotalSteps, 40);
        EXPECT_EQ(StatusText(), u" >>> Collecting E: Complete <<<");
    }
}

// The question about a device pulled while it is open closes by itself, as a no: nothing
// stays on the screen waiting for an answer that could take nothing. A Q7 merely
// unmounted meanwhile is still there, and its question stays until it is answered.
TEST_F(CollectionRoad, TheQuestionAboutADevicePulledWhileItIsOpenClosesByItself)
{
    const struct {
        const char *name;
        bool vendor, pulled;
    } cases[] = {{"file device pulled", false, true},
                 {"Q7 pulled", true, true},
                 {"Q7 unmounted", true, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DialogService::Reset();
        OpenAfresh("AutoConfirm=0\n");
        DialogService::SetUnattended(false); // the window's own dialogs
        SimulatedDevice watch = VendorDevice("watch", 'E', 'A');
        bool closedByItself = false, answered = false;
        WhenShown([&](QDialog *dialog) {
            ASSERT_NE(qobject_cast<CQuestionDlg *>(dialog), nullptr);
            fs::remove_all(sim / "drives/E");
            if (!c.pulled) {
                watch.Drive = 0;
                WriteSimulatedDevice(sim.Path(), watch);
            }
            Notice();
            closedByItself = !dialog->isVisible();
            if (dialog->isVisible()) {
                answered = true;
                WhenShown([](QDialog *clockMessage) { clockMessage->accept(); });
                QTest::mouseClick(&FindControl<QPushButton>(*dialog, CQuestionDlg::YesId),
                                  Qt::LeftButton);
            }
        });
        const HourSteps hours[] = {Hour(2015, 5, 27, 9, {{0, 40}})};
        if (c.vendor) {
            ASSERT_TRUE(PlugIn(watch, hours));
        } else {
            sim.Write("drives/E/20150527.txt", TextDay);
            Notice();
        }
        EXPECT_FALSE(Device.CollectionActive);
        const auto withdrawn = DialogService::WithdrawnLog();
        if (!c.pulled) {
            EXPECT_FALSE(closedByItself);
            EXPECT_TRUE(answered);
            EXPECT_TRUE(withdrawn.empty());
            EXPECT_EQ(Summary.TotalSteps, 40);
            continue;
        }
        EXPECT_TRUE(closedByItself);
        EXPECT_FALSE(answered);
        ASSERT_EQ(withdrawn.size(), 1u);
        EXPECT_EQ(withdrawn[0].Kind, DialogKind::Question);
        EXPECT_NE(withdrawn[0].Text.find(u"Disk-E"), std::u16string::npos);
        EXPECT_EQ(Summary.TotalSteps, 0);
        EXPECT_TRUE(Requests(DialogKind::Message).empty()) << "an error or clock message";
    }
}

// A finished mission congratulates the user at start. A device found meanwhile is asked
// about once that notice is closed, not on top of it: one window at a time, each shown
// once, the one that came first first.
TEST_F(CollectionRoad, TheQuestionWaitsUntilTheOpeningCongratulationIsClosed)
{
    Options("AutoConfirm=0\n");
    work.Write("Stridon2.INI", TempDir::Read(work / "Stridon2.INI") +
                                   "[Mission]\nA_Mode=0\nA_Status=1\nA_Goes=100.000000\n"
                                   "A_CurSteps=150\n");
    sim.Write("drives/E/20150527.txt", TextDay); // plugged in before the start
    bool ended = false;
    ShellHooks::Install(&ShellHooks::CollectionEnded, [&] { ended = true; });
    DialogService::SetUnattended(false);

    std::vector<std::string> shown; // what came on the screen, in order
    std::vector<QPointer<QDialog>> seen;
    std::size_t mostAtOnce = 0;
    // The user reads the congratulation until the device has been found, closes it, and
    // says yes to the question.
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        const std::vector<QDialog *> open = OpenMessageWindows();
        mostAtOnce = std::max(mostAtOnce, open.size());
        for (QDialog *dialog : open) {
            if (std::find(seen.begin(), seen.end(), dialog) == seen.end()) {
                seen.emplace_back(dialog);
                shown.push_back(qobject_cast<CQuestionDlg *>(dialog) ? "question" : "notice");
            }
        }
        for (QDialog *dialog : open) {
            if (qobject_cast<CQuestionDlg *>(dialog))
                QTest::mouseClick(&FindControl<QPushButton>(*dialog, CQuestionDlg::YesId),
                                  Qt::LeftButton);
            else if (!Requests(DialogKind::Question).empty())
                QTest::mouseClick(&FindControl<QPushButton>(*dialog, CNoticeDlg::OkId),
                                  Qt::LeftButton);
        }
    });
    user.start(5);
    layer = PlatformLayer::Simulator(sim.Path());
    desktop = std::make_unique<RecordingDesktop>();
    window = std::make_unique<CMainDlg>();
    window->WatchDevices(layer->Changes());
    window->show();
    ASSERT_TRUE(RunUntil([&] { return ended && OpenMessageWindows().empty(); }));

    EXPECT_EQ(shown, (std::vector<std::string>{"notice", "question"}));
    EXPECT_EQ(mostAtOnce, 1u);
    EXPECT_EQ(Requests(DialogKind::Question).size(), 1u);
    EXPECT_EQ(Month(2015, 5).Cell(27, 8 * 60), 10);
}

TEST(RunExternalTool, StartsAtMostOnceIn1500Ms)
{
    const struct {
        uint32_t last, now;
        bool started;
    } cases[] = {
        {0, 1500, true},           {0, 1499, false},          {10000, 11499, false},
        {10000, 11500, true},      {0xFFFFFF00u, 1300, true}, // across the wrap of the tick count
        {0xFFFFFF00u, 100, false},                            // 356 ms later
        {5000, 4000, false}, // the clock went back: negative difference
    };
    for (const auto &c : cases) {
        uint32_t last = c.last;
        std::vector<std::string> started;
        const bool result = RunExternalTool(
            "/bin/tool", c.now,
            [&](const std::string &p) {
                started.push_back(p);
                return false; // a failed start is not looked at
            },
            last);
        EXPECT_EQ(result, c.started) << c.last << " " << c.now;
        EXPECT_EQ(started.size(), c.started ? 1u : 0u);
        EXPECT_EQ(last, c.started ? c.now : c.last);
    }
}

// Escape ends the program, as closing the window does. Pressed while a collection runs,
// it ends it only once the run is over: every step the device handed over is in the
// archive and counted.
TEST_F(CollectionRoad, EscapeDuringACollectionEndsTheProgramOnlyAfterTheRun)
{
    Options("AutoConfirm=1\n");
    const std::vector<HourSteps> hours = Hours2026();
    int result = -1;
    ASSERT_TRUE(EscapeDuringTheCollection(VendorDevice("watch", 'G', 'A'), hours, result));
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(Device.CollectionActive);
    EXPECT_EQ(Summary.TotalSteps, StepsOf(hours));
    int archived = 0;
    for (const MonthBuffer &month : {Month(2026, 3), Month(2026, 4)}) {
        for (const uint16_t steps : month.Data())
            archived += steps;
    }
    EXPECT_EQ(archived, StepsOf(hours));
}

// A device plugged in after Escape, while the run in progress finishes, is left as it is:
// the program ends without taking its day files or writing on it, even with AutoConfirm
// set. The run in progress still takes all it was taking.
TEST_F(CollectionRoad, ADevicePluggedInAfterEscapeIsNotCollected)
{
    Options("AutoConfirm=1\n");
    afterEscape = [&] {
        sim.Write("drives/F/20150527.txt", TextDay);
        Notice();
    };
    const std::vector<HourSteps> hours = Hours2026();
    int result = -1;
    ASSERT_TRUE(EscapeDuringTheCollection(VendorDevice("watch", 'G', 'A'), hours, result));
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(Device.CollectionActive);
    EXPECT_EQ(Summary.TotalSteps, StepsOf(hours));
    EXPECT_TRUE(fs::exists(sim / "drives/F/20150527.txt"));
    EXPECT_FALSE(fs::exists(sim / "drives/F" / MarkerFileName));
    EXPECT_FALSE(fs::exists(StepArchive(work.Path()).MonthPath(2015, 5)));
}

// Once the user asked to end, the rest of the run tells nothing more: the clock message
// it would have shown, alone on the screen with the window gone, goes to the log.
TEST_F(CollectionRoad, AfterEscapeTheRunShowsNothingMoreAndLogsWhatItWouldHaveSaid)
{
    Options("AutoConfirm=1\n");
    RecordingLog log;
    std::vector<DialogRequest> shown;
    beforeRun = [&] {
        DialogService::SetUnattended(false);
        DialogService::Install([&](const DialogRequest &request) {
            shown.push_back(request);
            return DialogService::DefaultAnswer(request);
        });
    };
    const std::vector<HourSteps> hours = Hours2026();
    int result = -1;
    ASSERT_TRUE(EscapeDuringTheCollection(VendorDevice("watch", 'G', 'A'), hours, result));
    EXPECT_EQ(Summary.TotalSteps, StepsOf(hours));
    EXPECT_TRUE(shown.empty()) << "shown after Escape: "
                               << QString::fromStdU16String(shown.front().Text).toStdString();
    const auto told = Requests(DialogKind::Message);
    ASSERT_EQ(told.size(), 1u) << "the clock message";
    const std::string firstLine =
        QString::fromStdU16String(told[0].Text).section(QLatin1Char('\n'), 0, 0).toStdString();
    EXPECT_TRUE(log.Has(LogArea::Dialogs, {"not shown", firstLine})) << firstLine;
}
