// The factory set-up dialog driven offscreen over the device simulator: disks plugged
// in and pulled out are set up once each and counted, a device without drive letter gets
// the factory command block, the prepared folder tree is copied, a notification that
// arrives while a set-up is under way is kept out, and the main window opens the dialog
// from the maintenance page and hands it the device changes.
#include "ui/factory/CFactoryDlg.h"

#include "app/AddedTexts.h"
#include "app/MessageCatalogue.h"
#include "app/Msg.h"
#include "app/ProfileFile.h"
#include "app/SettingsSchema.h"
#include "app/ShellHooks.h"
#include "app/WorkPaths.h"
#include "device/CommandBlock.h"
#include "device/FactorySetUp.h"
#include "platform/Clock.h"
#include "platform/FileIo.h"
#include "platform/PlatformLayer.h"
#include "platform/ScsiTransport.h"
#include "platform/sim/firmware/SimulatedDevice.h"
#include "state/DeviceSettingsRecord.h"
#include "state/DeviceState.h"
#include "state/SettingsValues.h"
#include "support/Controls.h"
#include "support/ProgramStateGuard.h"
#include "support/RecordingLog.h"
#include "support/TempDir.h"
#include "ui/CMainDlg.h"
#include "ui/CPageTabCtrl.h"
#include "ui/MainWindowControls.h"
#include "ui/WholeText.h"
#include "ui/controls/CColorBkLabel.h"
#include "ui/controls/CSegmentLabel.h"
#include "ui/pages/CMaintainPage.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace
{

QString Text(int index)
{
    return QString::fromStdU16String(GetMessageText(Settings.Language, index));
}

// What assistive technology calls the counter after `count` set-ups.
QString CounterName(int count)
{
    return QString::fromStdU16String(GetAddedText(AddedText::FactorySetUpCount))
        .replace(QStringLiteral("%1"), QString::number(count));
}

// The record as the factory writes it in these tests, and the CLOCK.TXT it gives at
// 2015-06-03 08:30:00.
void PrepareRecord(DeviceSettingsRecord &record)
{
    ResetBeforeClockFile(record);
    record.SetMessage("Hi");
    record.UPic[0] = 0x0A;
    record.UPic[1] = 0x00;
    record.Sped = 3;
    record.TAdj = -2;
    record.HMod = 1;
}
const std::string FactoryClockText =
    "UStr=Hi\r\nUPic=0A00\r\nDisp=GAGJKEJAAA\r\nSped=3\r\nTAdj=-2\r\n"
    "Date=20150603\r\nTime=083000\r\nHMod=1\r\n";

class FactoryDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Paths = MakeWorkPaths(work.Path());
        Settings = SettingsValues{};
        Device = DeviceState{};
        DeviceSettings = DeviceSettingsRecord{};
        PrepareRecord(DeviceSettings);
        std::tm now = LocalTime(2015, 6, 3, 8, 30, 0);
        clock.Time = std::mktime(&now);
        Clock::Install(&clock);
        layer = PlatformLayer::Simulator(sim.Path());
    }

    void TearDown() override
    {
        dialog.reset();
        if (Device.DeviceHandle != InvalidDeviceHandle)
            ScsiTransport::Current().CloseHandle(Device.DeviceHandle);
        layer.reset();
    }

    void Open()
    {
        dialog = std::make_unique<CFactoryDlg>(nullptr, [] { return 7; });
        dialog->show();
    }

    fs::path Drive(char letter) const { return sim / ("drives/" + std::string(1, letter)); }
    void Plug(char letter) const { fs::create_directories(Drive(letter)); }
    void Pull(char letter) const { fs::remove_all(Drive(letter)); }
    std::string Read(char letter, const char *name) const
    {
        return TempDir::Read(Drive(letter) / name);
    }

    template <class Control> Control &Find(int id) const
    {
        return FindControl<Control>(*dialog, id);
    }
    CColorBkLabel &Status() const { return Find<CColorBkLabel>(CFactoryDlg::StatusId); }
    QString CounterText() const { return Find<QLabel>(CFactoryDlg::CounterId).text(); }

    ProgramStateGuard guard;
    TempDir work;
    TempDir sim;
    FakeClock clock;
    std::unique_ptr<PlatformLayer> layer;
    std::unique_ptr<CFactoryDlg> dialog;
};

TEST_F(FactoryDialog, OpensWaitingWithTitleCounterClockAndHiddenPreCopy)
{
    ProfileFile(Paths.SettingsPath).WriteString(Ini::PreCopy, Ini::Enable, "1");
    ProfileFile(Paths.SettingsPath).WriteString(Ini::PreCopy, Ini::Path, "/prepared/tree");
    Open();
    EXPECT_EQ(dialog->windowTitle(), Text(Msg::FactoryMode));
    EXPECT_EQ(CounterText(), QStringLiteral("0"));
    auto &date = Find<CSegmentLabel>(CFactoryDlg::DateId);
    auto &time = Find<CSegmentLabel>(CFactoryDlg::TimeId);
    EXPECT_EQ(date.Text(), QStringLiteral("2015-06-03"));
    EXPECT_EQ(time.Text(), QStringLiteral("08:30:00"));
    for (CSegmentLabel *led : {&date, &time}) {
        EXPECT_EQ(led->BackgroundColor(), QColor(236, 233, 216));
        EXPECT_EQ(led->SegmentColor(), QColor(20, 150, 20));
        EXPECT_EQ(led->accessibleName(), led->Text());
    }
    EXPECT_EQ(Status().text(), CFactoryDlg::WaitingText());
    EXPECT_TRUE(Status().text().startsWith(Text(Msg::PlugInAutoSetup)));
    EXPECT_TRUE(Status().text().contains(
        QString::fromStdU16String(GetAddedText(AddedText::FactoryWarning))));
    EXPECT_EQ(Status().accessibleName(), Status().text());
    EXPECT_EQ(Status().LabelColor(), QColor(200, 200, 200));
    auto &track = Find<QSlider>(CFactoryDlg::TrackBarId);
    EXPECT_EQ(track.minimum(), -20);
    EXPECT_EQ(track.maximum(), 20);
    EXPECT_EQ(track.value(), 0);

    // The stage radios show, the first one chosen; the pre-copy controls stay hidden.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Find<QRadioButton>(CFactoryDlg::FirstStageId + i).isVisible()) << i;
    EXPECT_TRUE(Find<QRadioButton>(CFactoryDlg::FirstStageId).isChecked());
    EXPECT_EQ(Find<QRadioButton>(CFactoryDlg::FirstStageId + 2).text(),
              QStringLiteral("Stage-3(Check-01010E00)"));
    auto &preCopy = Find<QCheckBox>(CFactoryDlg::PreCopyId);
    EXPECT_TRUE(preCopy.isChecked());
    EXPECT_FALSE(preCopy.isVisible());
    EXPECT_EQ(preCopy.text(), Text(Msg::PreCopy));
    EXPECT_FALSE(Find<QPushButton>(CFactoryDlg::SetupButtonId).isVisible());
    EXPECT_TRUE(Find<QPushButton>(CFactoryDlg::SetupButtonId).isEnabled());
    EXPECT_EQ(Find<QPushButton>(CFactoryDlg::SetupButtonId).text(), Text(Msg::Setup));
    EXPECT_FALSE(Find<QLineEdit>(CFactoryDlg::PreCopyPathId).isVisible());
    EXPECT_EQ(Find<QLineEdit>(CFactoryDlg::PreCopyPathId).text(), QStringLiteral("/prepared/tree"));
    EXPECT_FALSE(Find<QPushButton>(CFactoryDlg::OkId).isVisible());
    EXPECT_EQ(CFactoryDlg::Active(), dialog.get());

    // Timer 1 follows the clock.
    clock.Time += 3661;
    dialog->OnTimer(1);
    EXPECT_EQ(time.Text(), QStringLiteral("09:31:01"));
    EXPECT_EQ(time.accessibleName(), QStringLiteral("09:31:01"));

    // Another stage is taken with the next notification.
    Find<QRadioButton>(CFactoryDlg::FirstStageId + 1).click();
    dialog->OnDeviceChange();
    EXPECT_EQ(dialog->Stage(), 1);
}

TEST_F(FactoryDialog, ColoursCycleOnlyWhileWaitingAndTheTrackBarSwings)
{
    Open();
    dialog->OnTimer(2);
    EXPECT_EQ(Status().BackgroundColor(), QColor(1, 3, 5));
    EXPECT_EQ(Status().LabelColor(), QColor(254, 252, 250));
    auto &track = Find<QSlider>(CFactoryDlg::TrackBarId);
    EXPECT_EQ(track.value(), 1);
    for (int i = 0; i < 19; ++i)
        dialog->OnTimer(2);
    EXPECT_EQ(track.value(), 20);
    dialog->OnTimer(2);
    EXPECT_EQ(track.value(), 19);
    for (int i = 0; i < 39; ++i)
        dialog->OnTimer(2);
    EXPECT_EQ(track.value(), -20);
    dialog->OnTimer(2);
    EXPECT_EQ(track.value(), -19);

    // Once a disk is set up, the colours stand still; the track bar goes on.
    Plug('F');
    dialog->OnDeviceChange();
    const QColor background = Status().BackgroundColor();
    dialog->OnTimer(2);
    EXPECT_EQ(Status().BackgroundColor(), background);
    EXPECT_EQ(track.value(), -18);
}

TEST_F(FactoryDialog, EmptyDriveIsSetUpOnceAndTheLabelWaitsAgainAfterRemoval)
{
    Open();
    Plug('F');
    dialog->OnDeviceChange();
    EXPECT_EQ(Read('F', "CLOCK.TXT"), FactoryClockText);
    ASSERT_TRUE(fs::exists(Drive('F') / "VUDEVAZO.DAT"));
    EXPECT_EQ(fs::file_size(Drive('F') / "VUDEVAZO.DAT"), 0u);
    EXPECT_EQ(CounterText(), QStringLiteral("1"));
    EXPECT_EQ(Find<QLabel>(CFactoryDlg::CounterId).accessibleName(), CounterName(1));
    EXPECT_EQ(Status().text(), Text(Msg::SetupOk));
    EXPECT_EQ(Status().LabelColor(), QColor(255, 255, 255));
    EXPECT_EQ(Status().BackgroundColor(), QColor(0, 180, 0));
    EXPECT_TRUE(dialog->Handled());
    EXPECT_EQ(dialog->RememberedDrive(), 'F');
    EXPECT_EQ(Device.CurrentDrive, 0); // the factory search leaves the device state alone

    // Still plugged: a later notification writes nothing.
    clock.Time += 60;
    fs::remove(Drive('F') / "CLOCK.TXT");
    dialog->OnDeviceChange();
    EXPECT_FALSE(fs::exists(Drive('F') / "CLOCK.TXT"));
    EXPECT_EQ(CounterText(), QStringLiteral("1"));

    Pull('F');
    dialog->OnDeviceChange();
    EXPECT_EQ(Status().text(), CFactoryDlg::WaitingText());
    EXPECT_EQ(Status().LabelColor(), QColor(0, 0, 0));
    EXPECT_EQ(Status().BackgroundColor(), QColor(0, 180, 0));
    EXPECT_FALSE(dialog->Handled());
    EXPECT_EQ(dialog->RememberedDrive(), 0);

    // The same disk plugged in again is a new set-up, at the time of now.
    Plug('F');
    dialog->OnDeviceChange();
    EXPECT_NE(Read('F', "CLOCK.TXT").find("Time=083100\r\n"), std::string::npos);
    EXPECT_EQ(CounterText(), QStringLiteral("2"));
}

TEST_F(FactoryDialog, TwoDrivesAreSetUpLowestLetterFirst)
{
    Open();
    Plug('G');
    Plug('F');
    dialog->OnDeviceChange();
    EXPECT_EQ(dialog->RememberedDrive(), 'F');
    EXPECT_FALSE(fs::exists(Drive('G') / "CLOCK.TXT"));
    dialog->OnDeviceChange();
    EXPECT_FALSE(fs::exists(Drive('G') / "CLOCK.TXT"));
    EXPECT_EQ(CounterText(), QStringLiteral("1"));

    // The next notification after F went finds G: another disk than the one dealt with,
    // so it is set up although no notification in between found no disk.
    Pull('F');
    dialog->OnDeviceChange();
    EXPECT_EQ(dialog->RememberedDrive(), 'G');
    EXPECT_EQ(Read('G', "CLOCK.TXT"), FactoryClockText);
    EXPECT_EQ(CounterText(), QStringLiteral("2"));

    // A third disk at F is new; once it goes, G, which stayed, is not set up again.
    Plug('F');
    dialog->OnDeviceChange();
    EXPECT_EQ(dialog->RememberedDrive(), 'F');
    EXPECT_EQ(CounterText(), QStringLiteral("3"));
    fs::remove(Drive('G') / "CLOCK.TXT");
    Pull('F');
    dialog->OnDeviceChange();
    EXPECT_TRUE(dialog->Handled());
    EXPECT_FALSE(fs::exists(Drive('G') / "CLOCK.TXT"));
    EXPECT_EQ(CounterText(), QStringLiteral("3"));
}

// The program's own files and the prepared tree may lie on a removable disk: that disk is
// neither written to nor taken for a device, and the devices beside it are set up.
TEST_F(FactoryDialog, DriveHoldingTheWorkingFolderOrThePreCopySourceIsNeverTouched)
{
    struct Case {
        const char *name;
        bool workHere;
        bool sourceHere;
    };
    const Case cases[] = {
        {"working folder", true, false},
        {"pre-copy source", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Plug('F');
        const fs::path tree = Drive('F') / "prepared";
        sim.Write("drives/F/prepared/readme.txt", "prepared");
        sim.Write("drives/F/readme.txt", "the stick's own");
        if (c.workHere) {
            Paths = MakeWorkPaths(Drive('F') / "Stridon");
            fs::create_directories(Paths.WorkFolder);
        }
        ProfileFile settings(Paths.SettingsPath);
        settings.WriteString(Ini::PreCopy, Ini::Enable, c.sourceHere ? "1" : "0");
        settings.WriteString(Ini::PreCopy, Ini::Path, tree.string());
        Open();
        dialog->OnDeviceChange();
        EXPECT_FALSE(fs::exists(Drive('F') / "VUDEVAZO.DAT"));
        EXPECT_FALSE(fs::exists(Drive('F') / "CLOCK.TXT"));
        EXPECT_EQ(Read('F', "readme.txt"), "the stick's own");
        EXPECT_EQ(CounterText(), QStringLiteral("0"));
        EXPECT_EQ(Status().text(), CFactoryDlg::WaitingText());

        // A device plugged in beside it is set up, with the tree copied onto it.
        Plug('G');
        dialog->OnDeviceChange();
        EXPECT_EQ(dialog->RememberedDrive(), 'G');
        EXPECT_EQ(Read('G', "CLOCK.TXT"), FactoryClockText);
        EXPECT_EQ(Read('G', "readme.txt"), c.sourceHere ? "prepared" : "");
        EXPECT_FALSE(fs::exists(Drive('F') / "CLOCK.TXT"));
        EXPECT_EQ(CounterText(), QStringLiteral("1"));
        dialog.reset();
        Pull('F');
        Pull('G');
        Paths = MakeWorkPaths(work.Path());
    }
}

TEST_F(FactoryDialog, VendorDeviceWithoutLetterGetsTheFactoryBlock)
{
    SimulatedDevice device;
    device.Name = "watch";
    device.Drive = 0;
    device.Variant = 'B';
    ASSERT_TRUE(WriteSimulatedDevice(sim.Path(), device));
    Open();
    dialog->OnDeviceChange();
    EXPECT_EQ(dialog->RememberedDrive(), '*');
    EXPECT_EQ(CounterText(), QStringLiteral("1"));
    EXPECT_EQ(Status().text(), Text(Msg::SetupOk));
    const std::string block = TempDir::Read(sim / "devices/watch.block");
    ASSERT_EQ(block.size(), 256u);
    DeviceSettingsRecord record;
    PrepareRecord(record);
    const DeviceBlock expected = BuildCommandBlock(record, 'B', true, CommandBlockForm::Factory,
                                                   LocalTime(2015, 6, 3, 8, 30, 0));
    EXPECT_EQ(std::memcmp(block.data(), expected.data(), 256), 0);
    EXPECT_EQ(static_cast<uint8_t>(block[BlockOffset::HourMode]), HourMode24);
    EXPECT_EQ(static_cast<int8_t>(block[BlockOffset::FineTune]), -2);
    // It stays set up while it is there.
    fs::remove(sim / "devices/watch.block");
    dialog->OnDeviceChange();
    EXPECT_FALSE(fs::exists(sim / "devices/watch.block"));
    EXPECT_EQ(CounterText(), QStringLiteral("1"));
}

TEST_F(FactoryDialog, PreCopyCases)
{
    struct Case {
        const char *name;
        bool enable;
        bool emptyPath;
        bool brokenFile;
        bool setUp;
    };
    const Case cases[] = {
        {"nested tree", true, false, false, true},
        {"switched off", false, false, false, true},
        {"empty path", true, true, false, true},
        {"unreadable file", true, false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tree;
        tree.Write("a.txt", "alpha");
        tree.Write("sub/deeper/b.bin", std::string(3000, 'b'));
        // A link to nothing cannot be read, whoever runs the test.
        if (c.brokenFile)
            fs::create_symlink(tree / "gone", tree / "sub/z.txt");
        ProfileFile settings(Paths.SettingsPath);
        settings.WriteString(Ini::PreCopy, Ini::Enable, c.enable ? "1" : "0");
        settings.WriteString(Ini::PreCopy, Ini::Path, c.emptyPath ? "" : tree.Path().string());
        RecordingLog log;
        Open();
        Plug('F');
        dialog->OnDeviceChange();
        const bool copied = c.enable && !c.emptyPath;
        EXPECT_EQ(CounterText(), c.setUp ? QStringLiteral("1") : QStringLiteral("0"));
        EXPECT_EQ(Status().text(), Text(c.setUp ? Msg::SetupOk : Msg::SetupFailed));
        EXPECT_EQ(dialog->Handled(), c.setUp);
        EXPECT_EQ(Read('F', "CLOCK.TXT"), FactoryClockText);
        EXPECT_EQ(Read('F', "a.txt"), copied ? "alpha" : "");
        EXPECT_EQ(Read('F', "sub/deeper/b.bin"), copied ? std::string(3000, 'b') : "");
        if (!c.setUp) {
            EXPECT_EQ(Status().BackgroundColor(), QColor(250, 10, 10));
            EXPECT_TRUE(log.Has(LogArea::Device, {"pre-copy", "sub/z.txt"}));
            // Nothing half-written: the broken file is absent, no temporary file is left.
            EXPECT_FALSE(fs::exists(Drive('F') / "sub/z.txt"));
            for (const auto &entry : fs::recursive_directory_iterator(Drive('F')))
                EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
            // The next notification tries again and, with the file mended, succeeds.
            fs::remove(tree / "sub/z.txt");
            tree.Write("sub/z.txt", "gamma");
            dialog->OnDeviceChange();
            EXPECT_EQ(CounterText(), QStringLiteral("1"));
            EXPECT_EQ(Read('F', "sub/z.txt"), "gamma");
            EXPECT_EQ(Status().text(), Text(Msg::SetupOk));
        }
        dialog.reset();
        Pull('F');
    }
}

// A source longer than the set-up takes is refused, not cut short: cut, it would name
// another folder, here one with other files.
TEST_F(FactoryDialog, PreCopySourceTooLongToTakeFailsTheSetUp)
{
    TempDir tree;
    const std::string cut =
        (tree / std::string(PreCopySourceLimit - tree.Path().string().size() - 1, 'x')).string();
    ASSERT_EQ(cut.size(), PreCopySourceLimit);
    tree.Write(fs::path(cut).filename().string() + "/wrong.txt", "other");
    tree.Write(fs::path(cut).filename().string() + "yz/a.txt", "alpha");
    ProfileFile settings(Paths.SettingsPath);
    settings.WriteString(Ini::PreCopy, Ini::Enable, "1");
    settings.WriteString(Ini::PreCopy, Ini::Path, cut + "yz");
    RecordingLog log;
    Open();
    Plug('F');
    dialog->OnDeviceChange();
    EXPECT_EQ(Status().text(), Text(Msg::SetupFailed));
    EXPECT_EQ(CounterText(), QStringLiteral("0"));
    EXPECT_FALSE(fs::exists(Drive('F') / "wrong.txt"));
    EXPECT_FALSE(fs::exists(Drive('F') / "a.txt"));
    EXPECT_TRUE(log.Has(LogArea::Device, {"pre-copy", "File name too long"}));
}

TEST_F(FactoryDialog, FailedClockFileWriteIsAFailedSetUpAndRetried)
{
    Open();
    Plug('F');
    FileIo::FailAfter(1); // the scan's marker is written, CLOCK.TXT is not
    dialog->OnDeviceChange();
    EXPECT_EQ(Status().text(), Text(Msg::SetupFailed));
    EXPECT_EQ(CounterText(), QStringLiteral("0"));
    EXPECT_FALSE(dialog->Handled());
    EXPECT_FALSE(fs::exists(Drive('F') / "CLOCK.TXT"));
    FileIo::ClearFaults();
    dialog->OnDeviceChange();
    EXPECT_EQ(Read('F', "CLOCK.TXT"), FactoryClockText);
    EXPECT_EQ(CounterText(), QStringLiteral("1"));
}

TEST_F(FactoryDialog, NotificationWhileTheStatusIsPaintedReturnsAtOnce)
{
    Open();
    Plug('F');
    int inner = 0;
    // While "Constructing" is painted, a second notification comes in with a new disk
    // in a lower letter; it must neither search nor set up anything.
    ShellHooks::Install(&ShellHooks::PumpMessages, [&] {
        if (inner++ > 0)
            return;
        EXPECT_EQ(Status().text(),
                  Text(Msg::DiskConstructing).replace(QStringLiteral("%c"), QStringLiteral("F")));
        EXPECT_EQ(Status().BackgroundColor(), QColor(100, 250, 250));
        EXPECT_TRUE(Device.FactoryChangeBusy);
        Plug('E');
        dialog->OnDeviceChange();
    });
    dialog->OnDeviceChange();
    EXPECT_EQ(inner, 1);
    EXPECT_FALSE(fs::exists(Drive('E') / "VUDEVAZO.DAT"));
    EXPECT_EQ(dialog->RememberedDrive(), 'F');
    EXPECT_EQ(CounterText(), QStringLiteral("1"));
    EXPECT_FALSE(Device.FactoryChangeBusy);
}

TEST_F(FactoryDialog, TextsFollowTheLanguage)
{
    for (int language : {0, 1, 2, 3, 4, 5}) {
        SCOPED_TRACE(language);
        Settings.Language = language;
        Open();
        EXPECT_EQ(dialog->windowTitle(), Text(Msg::FactoryMode));
        EXPECT_TRUE(Status().text().endsWith(
            QString::fromStdU16String(GetAddedText(language, AddedText::FactoryWarning))));
        // Every part of the dialog that assistive technology reaches is named, a button
        // by its text, the counter by what it counts; the picture only decorates and is
        // left out.
        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(dialog.get());
        ASSERT_NE(window, nullptr);
        int named = 0;
        for (int index = 0; index < window->childCount(); ++index) {
            QAccessibleInterface *part = window->child(index);
            ASSERT_NE(part, nullptr);
            if (part->state().invisible)
                continue;
            const QString what = QString::fromLatin1(part->object()->metaObject()->className()) +
                                 QLatin1Char(' ') + part->object()->objectName();
            EXPECT_NE(part->role(), QAccessible::Graphic) << what.toStdString();
            EXPECT_FALSE(part->text(QAccessible::Name).trimmed().isEmpty()) << what.toStdString();
            if (auto *button = qobject_cast<QAbstractButton *>(part->object())) {
                EXPECT_EQ(part->text(QAccessible::Name), button->text());
            }
            ++named;
        }
        EXPECT_GE(named, 6);
        QLabel &counter = Find<QLabel>(CFactoryDlg::CounterId);
        EXPECT_GE(window->indexOfChild(QAccessible::queryAccessibleInterface(&counter)), 0);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(&counter)->text(QAccessible::Name),
                  CounterName(0));
        Plug('F');
        dialog->OnDeviceChange();
        Settings.Language = (language + 1) % 6;
        dialog->SettingsChanged();
        EXPECT_EQ(dialog->windowTitle(), Text(Msg::FactoryMode));
        EXPECT_EQ(Status().text(), Text(Msg::SetupOk));
        EXPECT_EQ(Status().accessibleName(), Status().text());
        EXPECT_EQ(Status().BackgroundColor(), QColor(0, 180, 0));
        EXPECT_EQ(counter.accessibleName(), CounterName(1));
        dialog.reset();
        Pull('F');
    }
}

TEST_F(FactoryDialog, MainWindowPassesDeviceChangesToItWhileItIsOpen)
{
    CMainDlg window;
    window.show();
    ASSERT_TRUE(static_cast<bool>(ShellHooks::Current().FactoryDialog));
    Device.FactoryModeActive = true;
    dialog = std::make_unique<CFactoryDlg>(&window, [] { return 7; });
    dialog->show();
    Plug('F');
    window.OnDeviceChange(HotplugEvent{HotplugEvent::Arrival, 1u << ('F' - 'A')});
    EXPECT_EQ(CounterText(), QStringLiteral("1"));
    EXPECT_EQ(Device.CurrentDrive, 0); // the main window's own handling did not run
    ASSERT_NE(window.windowHandle(), nullptr);
    EXPECT_TRUE(window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    dialog.reset();
    EXPECT_EQ(CFactoryDlg::Active(), nullptr);
}

// The whole road: Shift and Ctrl held on Time Set open the real dialog over the main
// window; a disk plugged in meanwhile is set up; closing it leaves no device behind.
TEST_F(FactoryDialog, ShiftCtrlOnTimeSetOpensTheRealDialog)
{
    ProfileFile profile(Paths.SettingsPath);
    profile.WriteString("Personal", "Height", "175");
    profile.WriteString("Personal", "Weight_g", "70000");
    profile.WriteString("Personal", "StepSize", "70");
    sim.Write("drives/E/VUDEVAZO.DAT", "");
    CMainDlg window;
    window.show();
    window.OnTimer(99); // the first search finds the file device on E
    ASSERT_EQ(Device.CurrentDrive, 'E');
    CPageTabCtrl &host = TabHost(window);
    host.SelectPage(CPageTabCtrl::MaintainPage);
    auto *page = dynamic_cast<CMaintainPage *>(host.Page(CPageTabCtrl::MaintainPage));
    ASSERT_NE(page, nullptr);
    auto &timeSet = FindControl<QPushButton>(*page, 1317);
    ASSERT_TRUE(timeSet.isEnabled());

    int seenCounter = -1;
    bool modeInside = false;
    QTimer::singleShot(0, [&] {
        CFactoryDlg *open = CFactoryDlg::Active();
        if (!open)
            return;
        modeInside = Device.FactoryModeActive;
        Plug('F');
        window.OnDeviceChange(HotplugEvent{HotplugEvent::Arrival, 1u << ('F' - 'A')});
        seenCounter = open->Counter();
        open->close();
    });
    QTest::mouseClick(&timeSet, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_TRUE(modeInside);
    // E, plugged before, is the lowest letter and is set up first.
    EXPECT_EQ(seenCounter, 1);
    EXPECT_EQ(Read('E', "CLOCK.TXT").substr(0, 5), "UStr=");
    EXPECT_EQ(CFactoryDlg::Active(), nullptr);
    EXPECT_FALSE(Device.FactoryModeActive);
    EXPECT_EQ(Device.CurrentDrive, 0);
    EXPECT_EQ(Label(window, CMainDlg::DeviceLabelId).text().toStdString(),
              Text(Msg::NoDevice).toStdString());
}

TEST_F(FactoryDialog, Screenshots)
{
    const QString out = QStringLiteral(STRIDON_BINARY_DIR "/screenshots");
    QDir().mkpath(out);
    for (int language : {0, 1, 2, 3, 4, 5}) {
        Settings.Language = language;
        Open();
        for (int i = 0; i < 30; ++i)
            dialog->OnTimer(2);
        EXPECT_EQ(Lines(CutTexts(*dialog)), "") << "waiting, language " << language;
        EXPECT_TRUE(
            dialog->grab().save(out + QStringLiteral("/factory-waiting-%1.png").arg(language)));
        Plug('F');
        dialog->OnDeviceChange();
        EXPECT_EQ(Lines(CutTexts(*dialog)), "") << "done, language " << language;
        EXPECT_TRUE(
            dialog->grab().save(out + QStringLiteral("/factory-done-%1.png").arg(language)));
        dialog.reset();
        Pull('F');
    }
}

} // namespace
