// The maintenance page driven through its controls, found by their dialog ids, with the
// device simulator standing in for the Q7: the data exchange between record and controls,
// fine tune modes, the time set to both kinds of device, the clock check, the factory
// set-up keys and the failures the page reports.
#include "ui/pages/CMaintainPage.h"

#include "app/DialogService.h"
#include "app/MessageCatalogue.h"
#include "app/ProfileFile.h"
#include "app/ShellHooks.h"
#include "app/WorkPaths.h"
#include "device/CollectedDevices.h"
#include "platform/Clock.h"
#include "platform/FileIo.h"
#include "platform/PlatformLayer.h"
#include "platform/ScsiTransport.h"
#include "platform/sim/firmware/DeviceSimulator.h"
#include "platform/sim/firmware/SimulatedDevice.h"
#include "state/DeviceSettingsRecord.h"
#include "state/DeviceState.h"
#include "state/SettingsValues.h"
#include "support/ProgramStateGuard.h"
#include "support/TempDir.h"
#include "ui/CMainDlg.h"
#include "ui/CPageTabCtrl.h"
#include "ui/MainWindowControls.h"
#include "ui/WholeText.h"
#include "ui/controls/CColorLabel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{

// Looks up catalogue message index in whatever language Settings holds at call time, so the
// expected texts follow a test's own change of Settings.Language.
QString Text(int index)
{
    return QString::fromStdU16String(GetMessageText(Settings.Language, index));
}

// Drift label colours the page is expected to use: Red for a positive fine tune, Green for a
// negative one, Black when it is zero.
const QColor Red(200, 0, 0);
const QColor Green(0, 100, 0);
const QColor Black(0, 0, 0);

// Fixture that rebuilds the global program state, a fixed clock and a device simulator for each
// test, then drives the page only through its child widgets as a user would.
class MaintainPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Paths points at a fresh temporary work directory, so settings written by one test never
        // reach the next.
        Paths = MakeWorkPaths(work.Path());
        Settings = SettingsValues{};
        Device = DeviceState{};
        DeviceSettings = DeviceSettingsRecord{};
        // The record is given its start values and then reset as for a forgotten device, so each
        // test starts from the same record before setting only the fields it checks.
        ApplyStartValues(DeviceSettings, 0, 0);
        ResetForForgetDevice(DeviceSettings);
        // Every time the page reads comes from this fixed local time, which is why expected block
        // bytes, status lines and clock file contents can be written out literally.
        const std::tm now = LocalTime(2015, 6, 3, 8, 30, 0);
        std::tm copy = now;
        clock.Time = std::mktime(&copy);
        Clock::Install(&clock);
        // The simulator layer must exist before any PlugVendorDevice call, because opening a
        // volume goes through ScsiTransport::Current().
        layer = PlatformLayer::Simulator(sim.Path());
        DialogService::Reset();
        // Unattended dialogs return at once and are only logged, so tests read what would have
        // been asked through Messages() instead of blocking on a message box.
        DialogService::SetUnattended(true);
        // Every status line text the page shows is appended here; tests read the last entry or the
        // whole sequence.
        ShellHooks::Install(&ShellHooks::StatusLine, [this](std::u16string_view text) {
            status.push_back(QString::fromStdU16String(std::u16string(text)));
        });
    }

    // The page is destroyed first, then the device handle is closed through the transport while
    // the simulator layer still exists, and only then is the layer released.
    void TearDown() override
    {
        page.reset();
        if (Device.DeviceHandle != InvalidDeviceHandle)
            ScsiTransport::Current().CloseHandle(Device.DeviceHandle);
        layer.reset();
    }

    // The cast holds only because SetUp built the layer with PlatformLayer::Simulator; it gives
    // access to fault injection.
    DeviceSimulator &Simulator() { return static_cast<DeviceSimulator &>(layer->Commands()); }

    // A Q7 driven by vendor commands, plugged in and current, as discovery leaves it.
    void PlugVendorDevice(char drive, char variant = 'A', long long offset = 0,
                          const std::string &lastSet = {}, int fineTune = 0)
    {
        // The simulated device's clock offset, last-set text and fine tune are what a later clock
        // check reads back.
        SimulatedDevice device;
        device.Name = "watch";
        device.Drive = drive;
        device.Variant = variant;
        device.ClockOffsetSeconds = offset;
        device.LastSet = lastSet;
        device.FineTune = fineTune;
        ASSERT_TRUE(WriteSimulatedDevice(sim.Path(), device));
        Device.CurrentDrive = drive;
        Device.VendorDevice = true;
        Device.VariantLetter = variant;
        // Discovery would open the handle; here the test does it, and the assertion stops the test
        // if the simulated drive could not be opened.
        Device.DeviceHandle = ScsiTransport::Current().OpenVolume(drive);
        ASSERT_NE(Device.DeviceHandle, InvalidDeviceHandle);
    }

    // A file device: a removable drive with the marker file in its root.
    void PlugFileDevice(char drive, const std::string &clockText = {})
    {
        // An empty marker file is enough to make the drive a file device; CLOCK.TXT is written
        // only when a test gives starting contents, so its absence is a valid start too.
        sim.Write("drives/" + std::string(1, drive) + "/VUDEVAZO.DAT", "");
        if (!clockText.empty())
            sim.Write("drives/" + std::string(1, drive) + "/CLOCK.TXT", clockText);
        Device.CurrentDrive = drive;
        Device.VendorDevice = false;
    }

    // The page as the tab host shows it after the device was found.
    void Open()
    {
        // The page is created after the device and record are prepared, because DataChanged is
        // what loads them into the controls.
        page = std::make_unique<CMaintainPage>();
        // A fixed size keeps the layout, and so the positions Click aims at, the same in every
        // run.
        page->resize(730, 455);
        page->show();
        // Events are processed before DataChanged so the page is laid out and visible when it
        // fills its controls.
        QApplication::processEvents();
        page->DataChanged();
    }

    // Controls are found by object name, which is their dialog id as decimal text; a missing id is
    // recorded as a failure and yields nullptr.
    template <class Control> Control *Find(int id)
    {
        auto *control = page->findChild<Control *>(QString::number(id));
        EXPECT_NE(control, nullptr) << id;
        return control;
    }

    // A click where a user clicks: radio buttons and check boxes answer only on their
    // box and text, push buttons anywhere.
    void Click(int id, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        auto *button = Find<QAbstractButton>(id);
        // Push buttons get a click at their centre; other buttons get one 6 pixels from the left
        // edge, halfway down.
        const bool push = qobject_cast<QPushButton *>(button) != nullptr;
        const QPoint at = push ? button->rect().center() : QPoint(6, button->height() / 2);
        QTest::mouseClick(button, Qt::LeftButton, keys, at);
    }

    // Visibility is judged relative to the page, so it holds whether or not the page itself is on
    // screen.
    bool Shown(int id) { return Find<QWidget>(id)->isVisibleTo(page.get()); }
    bool Enabled(int id) { return Find<QWidget>(id)->isEnabled(); }
    QSlider *FineTune() { return Find<QSlider>(1319); }
    CColorLabel *Drift() { return Find<CColorLabel>(1321); }

    // The simulator keeps the last block a time set wrote in this file; an empty string means
    // nothing was written.
    std::string Block() { return TempDir::Read(sim.Path() / "devices" / "watch.block"); }
    uint8_t BlockByte(int offset)
    {
        // Each read checks the block is the full 256 bytes; with no block, or one too short, the
        // byte reads as 0 instead of reading past the end.
        const std::string block = Block();
        EXPECT_EQ(block.size(), 256u);
        return block.size() > static_cast<std::size_t>(offset)
                   ? static_cast<uint8_t>(block[static_cast<std::size_t>(offset)])
                   : 0;
    }

    std::string Ini(std::string_view section, std::string_view key)
    {
        return ProfileFile(Paths.SettingsPath).ReadString(section, key, "<none>", 100);
    }

    std::vector<DialogRequest> Messages() { return DialogService::Log(); }

    TempDir work;
    TempDir sim;
    FakeClock clock;
    std::unique_ptr<PlatformLayer> layer;
    std::unique_ptr<CMaintainPage> page;
    std::vector<QString> status;
    ProgramStateGuard guard;
};

// Time set is enabled for either kind of device, but clock check exists only for a vendor device,
// and the fixed set of shown and hidden controls is the same in all three cases.
TEST_F(MaintainPage, ButtonsFollowTheDeviceInUse)
{
    struct Case {
        const char *device; // "none", "file" or "vendor"
        bool timeSet, clockCheck;
    };
    const Case cases[] = {{"none", false, false}, {"file", true, false}, {"vendor", true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.device);
        // Each case starts from an empty device state, so the "none" case really has no drive and
        // no handle.
        Device = DeviceState{};
        if (std::string(c.device) == "file")
            PlugFileDevice('E');
        else if (std::string(c.device) == "vendor")
            PlugVendorDevice('E');
        Open();
        EXPECT_EQ(Enabled(1317), c.timeSet);
        EXPECT_EQ(Shown(1318), c.clockCheck);
        EXPECT_EQ(Enabled(1318), c.clockCheck);
        for (int visible : {1370, 1394, 1395, 1319, 2044, 2045, 2046, 1321, 1409, 1410, 1450,
                            2040, 1451, 1452, 1453, 1454, 1455, 1456, 2047, 1411, 1412, 1317})
            EXPECT_TRUE(Shown(visible)) << visible;
        for (int hidden : {1400, 2041, 1403, 1404, 1405, 1396, 1401, 2042, 1406, 1407,
                           1408, 1397, 1296, 1305, 1398, 1399, 1402, 2043, 1320, 1369})
            EXPECT_FALSE(Shown(hidden)) << hidden;
        // 1320 is disabled and, from the list above, also hidden in every case.
        EXPECT_FALSE(Enabled(1320));
        EXPECT_EQ(Find<QPushButton>(1317)->text(), Text(63));
        EXPECT_EQ(Find<QPushButton>(1318)->text(), Text(89));
        EXPECT_EQ(Find<QPushButton>(1317)->accessibleName(), Text(63));
        // The handle is closed and cleared at the end of each case so the next case can open drive
        // E again and TearDown does not close it twice.
        if (Device.DeviceHandle != InvalidDeviceHandle)
            ScsiTransport::Current().CloseHandle(Device.DeviceHandle);
        Device.DeviceHandle = InvalidDeviceHandle;
    }
}

// With ManualFineTune set the slider shows TAdj as stored, here -12, and each record field appears
// in its control once DataChanged runs.
TEST_F(MaintainPage, ControlsShowTheRecordAtEachNotification)
{
    PlugVendorDevice('E');
    DeviceSettings.HMod = 1;
    DeviceSettings.AlarmOn = 1;
    DeviceSettings.AlarmHour = 6;
    DeviceSettings.AlarmMinute = 45;
    DeviceSettings.AlarmEveryDay = 1;
    DeviceSettings.SmartDisplay = 1;
    DeviceSettings.Fahrenheit = 1;
    DeviceSettings.LedPowerFromHour = 7;
    DeviceSettings.LedPowerToHour = 21;
    Device.ManualFineTune = 1;
    DeviceSettings.TAdj = -12;
    Open();
    EXPECT_TRUE(Find<QRadioButton>(1395)->isChecked());
    EXPECT_FALSE(Find<QRadioButton>(1394)->isChecked());
    EXPECT_TRUE(Find<QCheckBox>(1450)->isChecked());
    // The hour and minute lists show two-digit text, so hour 6 shows as "06".
    EXPECT_EQ(Find<QComboBox>(1451)->currentText(), QStringLiteral("06"));
    EXPECT_EQ(Find<QComboBox>(1452)->currentText(), QStringLiteral("45"));
    EXPECT_TRUE(Find<QRadioButton>(1455)->isChecked());
    EXPECT_TRUE(Enabled(1451));
    EXPECT_TRUE(Find<QCheckBox>(1456)->isChecked());
    EXPECT_TRUE(Find<QRadioButton>(1412)->isChecked());
    EXPECT_TRUE(Find<QRadioButton>(1410)->isChecked());
    EXPECT_EQ(FineTune()->value(), -12);
    EXPECT_EQ(Find<QLineEdit>(1296)->text(), QStringLiteral("7"));
    EXPECT_EQ(Find<QLineEdit>(1305)->text(), QStringLiteral("21"));

    // Unticking the alarm takes it off at once and disables its time.
    Click(1450);
    // The record changes on the click itself, not on the next time set.
    EXPECT_EQ(DeviceSettings.AlarmOn, 0);
    EXPECT_FALSE(Enabled(1451));
    EXPECT_FALSE(Enabled(1455));
    Click(1456);
    EXPECT_EQ(DeviceSettings.SmartDisplay, 0);
}

// The sign of the slider position picks the word and colour: 5 gives "Faster 5 sec/day" in red, -7
// "Slower 7 sec/day" in green, 0 empty text in black; both ends, 99 and -99, are included.
TEST_F(MaintainPage, DriftTextAndItsColourFollowTheSlider)
{
    struct Case {
        int position;
        QString text;
        QColor colour;
    };
    Open();
    const Case cases[] = {{5, QStringLiteral("Faster 5 sec/day"), Red},
                          {-7, QStringLiteral("Slower 7 sec/day"), Green},
                          {0, QString(), Black},
                          {99, QStringLiteral("Faster 99 sec/day"), Red},
                          {-99, QStringLiteral("Slower 99 sec/day"), Green}};
    for (const Case &c : cases) {
        // setValue alone is expected to update the drift label, so it must follow valueChanged
        // rather than only user drags.
        FineTune()->setValue(c.position);
        EXPECT_EQ(Drift()->text(), c.text) << c.position;
        EXPECT_EQ(Drift()->LabelColor(), c.colour) << c.position;
    }
    // Dragging with the keyboard as a user does.
    FineTune()->setValue(0);
    FineTune()->setFocus();
    // Starting from 0, two right-arrow presses move the slider by one step each, giving 2.
    QTest::keyClick(FineTune(), Qt::Key_Right);
    QTest::keyClick(FineTune(), Qt::Key_Right);
    EXPECT_EQ(Drift()->text(), QStringLiteral("Faster 2 sec/day"));
    EXPECT_EQ(FineTune()->minimum(), -99);
    EXPECT_EQ(FineTune()->maximum(), 99);
    EXPECT_EQ(FineTune()->tickInterval(), 10);
    // The three scale labels keep one fixed colour whatever the position.
    for (int scale : {2044, 2045, 2046})
        EXPECT_EQ(Find<CColorLabel>(scale)->LabelColor(), QColor(50, 50, 200));
}

// In automatic mode the slider shows the record's TAdj (12) and stays disabled, but time set sends
// TAdjSuggested (15) at block byte 31 and names 15 in the status line.
TEST_F(MaintainPage, AutomaticFineTuneFollowsTheDeviceAndSendsTheSuggestion)
{
    PlugVendorDevice('E');
    Device.ManualFineTune = 0;
    DeviceSettings.TAdj = 12;
    DeviceSettings.TAdjSuggested = 15;
    Open();
    EXPECT_TRUE(Find<QRadioButton>(1409)->isChecked());
    EXPECT_FALSE(FineTune()->isEnabled());
    // Scale and drift labels are disabled together with the slider.
    for (int id : {2044, 2045, 2046, 1321})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_EQ(FineTune()->value(), 12);
    EXPECT_EQ(Drift()->text(), QStringLiteral("Faster 12 sec/day"));

    Click(1317);
    EXPECT_EQ(BlockByte(31), 15);
    ASSERT_FALSE(status.empty());
    EXPECT_EQ(status.back(), QStringLiteral(" >>> TimeSet: 15-06-03 08:30:00, (15)"));
    // Sending the suggestion leaves the slider at TAdj; the page is not reloaded by a time set.
    EXPECT_EQ(FineTune()->value(), 12);
}

// Run once for each device kind: switching to Manual zeroes TAdj and the slider and saves the mode
// to the settings file, and switching back to Auto drops an unsent slider move.
TEST_F(MaintainPage, ManualResetsTheFineTuneAndAutoShowsTAdjAgain)
{
    struct Case {
        bool vendor;
        bool sliderEnabledInAuto;
    };
    // The slider is enabled in automatic mode only for a file device; for a vendor device Auto
    // keeps it disabled.
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.vendor ? "vendor" : "file");
        Device = DeviceState{};
        if (c.vendor)
            PlugVendorDevice('E');
        else
            PlugFileDevice('F');
        Device.ManualFineTune = 0;
        DeviceSettings.TAdj = 9;
        Open();
        ASSERT_EQ(FineTune()->value(), 9);

        // Clicking Manual writes the mode to the [Advance] section at once, before any time set.
        Click(1410);
        EXPECT_EQ(Device.ManualFineTune, 1);
        EXPECT_EQ(Ini("Advance", "ManualFineTune"), "1");
        EXPECT_EQ(DeviceSettings.TAdj, 0);
        EXPECT_EQ(FineTune()->value(), 0);
        EXPECT_EQ(Drift()->text(), QString());
        EXPECT_TRUE(FineTune()->isEnabled());

        // A slider moved but not sent is not the fine tune: Auto shows TAdj again.
        DeviceSettings.TAdj = 4;
        FineTune()->setValue(30);
        Click(1409);
        EXPECT_EQ(Device.ManualFineTune, 0);
        EXPECT_EQ(Ini("Advance", "ManualFineTune"), "0");
        EXPECT_EQ(FineTune()->value(), 4);
        EXPECT_EQ(DeviceSettings.TAdj, 4);
        EXPECT_EQ(Drift()->text(), QStringLiteral("Faster 4 sec/day"));
        EXPECT_EQ(FineTune()->isEnabled(), c.sliderEnabledInAuto);
        // The handle is closed and cleared at the end of the case so the next case starts with no
        // open device and TearDown does not close it again.
        if (Device.DeviceHandle != InvalidDeviceHandle)
            ScsiTransport::Current().CloseHandle(Device.DeviceHandle);
        Device.DeviceHandle = InvalidDeviceHandle;
    }
}

// For a file device, time set rewrites CLOCK.TXT with Date, Time, TAdj and HMod first, each ending
// in CR LF.
TEST_F(MaintainPage, FileDeviceClockFileCarriesTheSliderPosition)
{
    struct Case {
        int manual;
        int tadj;
        int slider; // moved by the user before Time Set
        int hourButton;
        const char *clockText;
        const char *expected;
    };
    // In the second case the old TAdj line and the REM line are dropped, UStr and Sped are kept
    // after the new lines, and their bare LF endings become CR LF.
    const Case cases[] = {
        // Manual: the slider's position is sent and becomes TAdj.
        {1, 0, -23, 1394, "", "Date=20150603\r\nTime=083000\r\nTAdj=-23\r\nHMod=0\r\n"},
        // Automatic: the slider is put back to TAdj just before, and that is written.
        {0, 6, 40, 1395, "UStr=Hi\nTAdj=1\nREM : note\nSped=3\n",
         "Date=20150603\r\nTime=083000\r\nTAdj=6\r\nHMod=1\r\nUStr=Hi\r\nSped=3\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        // Reset per case, because each case expects exactly one logged message.
        DialogService::Reset();
        PlugFileDevice('F', c.clockText);
        Device.ManualFineTune = c.manual;
        DeviceSettings.TAdj = c.tadj;
        Open();
        FineTune()->setValue(c.slider);
        Click(c.hourButton);
        Click(1317);
        EXPECT_EQ(TempDir::Read(sim.Path() / "drives/F/CLOCK.TXT"), c.expected);
        // In manual mode the slider's value is sent (-23); in automatic mode TAdj (6) is sent and
        // the slider is moved back to it, so both cases end with slider, TAdj and the LastChange
        // key all equal to the value sent.
        const int sent = c.manual ? c.slider : c.tadj;
        EXPECT_EQ(FineTune()->value(), sent);
        EXPECT_EQ(DeviceSettings.TAdj, sent);
        EXPECT_EQ(Ini("LastChange", "FineTune"), std::to_string(sent));
        EXPECT_EQ(Ini("LastChange", "HourMode"), c.hourButton == 1395 ? "1" : "0");
        EXPECT_EQ(Ini("LastChange", "Date"), "2015-06-03 08:30:00");
        // A successful file time set asks one OK-only message, catalogue text 60, and leaves an
        // empty status line.
        const auto asked = Messages();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].Text, GetMessageText(Settings.Language, 60));
        EXPECT_EQ(asked[0].Style & MessageButtonMask, MessageOkOnly);
        ASSERT_FALSE(status.empty());
        EXPECT_EQ(status.back(), QString());
    }
}

// The sleep and LED controls are hidden on this page, yet time set must still send the record's
// sleep values through them.
TEST_F(MaintainPage, HiddenControlsCarryTheRecordsValuesThroughToTheBlock)
{
    struct Case {
        int startHour, startMinute, stopHour, stopMinute;
        uint8_t sentStartHour, sentStartMinute, sentStopHour, sentStopMinute;
    };
    // Values present in the hidden lists are sent unchanged; values outside them (24, 60, 99, -3)
    // select nothing, read back as -1 and arrive as 0xFF.
    const Case cases[] = {
        {22, 15, 6, 30, 22, 15, 6, 30},
        // Outside the lists: no selection, read back as -1 and sent as 0xFF.
        {24, 60, 99, -3, 0xFF, 0xFF, 0xFF, 0xFF},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.startHour);
        // Each case starts from an empty device state before plugging in again.
        Device = DeviceState{};
        PlugVendorDevice('E');
        DeviceSettings.SleepMonitorOn = 1;
        DeviceSettings.SleepEveryDay = 1;
        DeviceSettings.SleepStartHour = c.startHour;
        DeviceSettings.SleepStartMinute = c.startMinute;
        DeviceSettings.SleepStopHour = c.stopHour;
        DeviceSettings.SleepStopMinute = c.stopMinute;
        DeviceSettings.LedPowerControl = 1;
        DeviceSettings.LedPowerFromHour = 7;
        DeviceSettings.LedPowerToHour = 21;
        Open();
        Click(1317);
        EXPECT_EQ(BlockByte(161), c.sentStartHour);
        EXPECT_EQ(BlockByte(162), c.sentStartMinute);
        EXPECT_EQ(BlockByte(163), c.sentStopHour);
        EXPECT_EQ(BlockByte(164), c.sentStopMinute);
        EXPECT_EQ(BlockByte(160) & 0x01, 0x01); // the sleep monitor stays on
        EXPECT_EQ(DeviceSettings.SleepEveryDay, 1);
        // The hidden LED box is never ticked: the time set turns LED power control off
        // and sends the hours unchanged.
        EXPECT_EQ(BlockByte(45), 0);
        // The LED hours still go out as stored, 7 and 21, even though LED power control is sent
        // off.
        EXPECT_EQ(BlockByte(46), 7);
        EXPECT_EQ(BlockByte(47), 21);
        // Closed here because the next case plugs drive E in again.
        ScsiTransport::Current().CloseHandle(Device.DeviceHandle);
        Device.DeviceHandle = InvalidDeviceHandle;
    }
}

// Every user choice is made through the controls, then the whole 256-byte block is rebuilt by hand
// and compared byte by byte, so any byte the page writes by mistake shows up with its offset.
TEST_F(MaintainPage, TimeSetSendsTheBlockByteForByte)
{
    PlugVendorDevice('E', 'A');
    Device.ManualFineTune = 1;
    DeviceSettings.SetMessage("Walk on");
    // The picture is filled with 0xFF and only its first two bytes differ, which shows the copy
    // covers all 40 bytes, not just the non-0xFF start.
    DeviceSettings.UPic.fill(0xFF);
    DeviceSettings.UPic[0] = 0x3C;
    DeviceSettings.UPic[1] = 0x42;
    DeviceSettings.Sped = 5;
    DeviceSettings.EchoFlag1 = 1;
    Open();
    Click(1395);               // 12-hour
    FineTune()->setValue(-25); // manual fine tune
    Click(1450);               // alarm on
    // Index 7 of the hour list and index 30 of the minute list arrive as block bytes 165 and 166,
    // 7 and 30.
    Find<QComboBox>(1451)->setCurrentIndex(7);
    Find<QComboBox>(1452)->setCurrentIndex(30);
    Click(1455); // every day
    Click(1456); // smart display
    Click(1412); // Fahrenheit
    Click(1317);

    // Any offset not set below must be zero.
    std::string expected(256, '\0');
    std::memcpy(expected.data(), "PasuWatch Q7A V1", 16);
    // Bytes 16 to 21 are the fixed clock's year within the century, month, day, hour, minute and
    // second.
    const char time[] = {15, 6, 3, 8, 30, 0};
    std::memcpy(expected.data() + 16, time, 6);
    expected[30] = 0x12;
    // The fine tune -25 is stored as one signed byte.
    expected[31] = static_cast<char>(-25);
    expected[32] = 5;
    const char disp[] = {6, 0, 6, 9, 10, 4, 9, 0, 0, 0};
    std::memcpy(expected.data() + 33, disp, 10);
    expected[46] = 8;
    expected[47] = 18;
    std::memcpy(expected.data() + 48, "Walk on", 7);
    // The 40 picture bytes at 112 start as 0xFF, with the first two then set from UPic.
    std::memset(expected.data() + 112, 0xFF, 40);
    expected[112] = 0x3C;
    expected[113] = 0x42;
    expected[160] = static_cast<char>(0x80 | 0x40);
    expected[165] = 7;
    expected[166] = 30;
    expected[175] = 1;
    expected[176] = 0x02;
    expected[193] = static_cast<char>(0xFF);
    // The size is asserted first so the loop never reads past a short block.
    const std::string block = Block();
    ASSERT_EQ(block.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(static_cast<uint8_t>(block[i]), static_cast<uint8_t>(expected[i])) << i;
    EXPECT_EQ(status.back(), QStringLiteral(" >>> TimeSet: 15-06-03 08:30:00, (-25)"));
    // A manual time set also stores the sent fine tune in the record.
    EXPECT_EQ(DeviceSettings.TAdj, -25);
    // The device took it: its clock is the PC's and its fine tune the one sent.
    const auto device = ReadSimulatedDevice(SimulatedDeviceFile(sim.Path(), "watch"));
    ASSERT_TRUE(device);
    EXPECT_EQ(device->FineTune, -25);
    EXPECT_EQ(device->ClockOffsetSeconds, 0);
    EXPECT_EQ(device->LastSet, "2015-06-03 08:30:00");
    // A vendor-device time set ends without any message box, unlike the file device.
    EXPECT_TRUE(Messages().empty());
}

// Variant 'I' only swaps the alarm caption from message 126 to 150; the variant letter is sent at
// byte 12, and the alarm bytes 160, 165 and 166 are the same for both variants.
TEST_F(MaintainPage, VariantIChangesTheAlarmCaptionOnly)
{
    struct Case {
        char variant;
        int caption;
    };
    // Each variant starts from an empty device state and plugs drive E in again.
    for (const Case c : {Case{'A', 126}, Case{'I', 150}}) {
        SCOPED_TRACE(c.variant);
        Device = DeviceState{};
        PlugVendorDevice('E', c.variant);
        DeviceSettings.AlarmOn = 1;
        DeviceSettings.AlarmEveryDay = 1;
        DeviceSettings.AlarmHour = 6;
        DeviceSettings.AlarmMinute = 5;
        Open();
        EXPECT_EQ(Find<QLabel>(2040)->text(), Text(c.caption));
        // The check box's accessible name follows the caption label, so screen readers hear the
        // same text.
        EXPECT_EQ(Find<QCheckBox>(1450)->accessibleName(), Text(c.caption));
        Click(1317);
        EXPECT_EQ(BlockByte(12), static_cast<uint8_t>(c.variant));
        EXPECT_EQ(BlockByte(160), 0xC0);
        EXPECT_EQ(BlockByte(165), 6);
        EXPECT_EQ(BlockByte(166), 5);
        // Closed here because the next variant plugs drive E in again.
        ScsiTransport::Current().CloseHandle(Device.DeviceHandle);
        Device.DeviceHandle = InvalidDeviceHandle;
    }
}

// The expected values fit suggested = device fine tune minus offset per day: 5 - 30/10 = 2, 0 -
// (-200)/10 = 20, 3 - 40/2 = -17. In automatic mode TAdj takes the suggestion; in manual mode
// (third case) TAdj keeps the device's 3. With no last set, or one under a day old, the suggestion
// is 0 and TAdj is the device's fine tune.
TEST_F(MaintainPage, ClockCheckShowsTheDriftOfTheSimulatedClock)
{
    struct Case {
        long long offset;
        const char *lastSet;
        int deviceFineTune;
        int manual;
        const char *difference;
        int tadj, suggested;
        QString drift; // after the next page notification
    };
    // The difference text is right-aligned in a fixed width, and the " / N days" part appears only
    // when the last set is a day or more old.
    const Case cases[] = {
        {30, "2015-05-24 08:30:00", 5, 0, "       30 sec /  10 days", 2, 2,
         QStringLiteral("Faster 2 sec/day")},
        {-200, "2015-05-24 08:30:00", 0, 0, "     -200 sec /  10 days", 20, 20,
         QStringLiteral("Faster 20 sec/day")},
        {40, "2015-06-01 08:30:00", 3, 1, "       40 sec /   2 days", 3, -17,
         QStringLiteral("Faster 3 sec/day")},
        {-15, "", -4, 0, "      -15 sec", -4, 0, QStringLiteral("Slower 4 sec/day")},
        // Set less than a day ago: the same as never set for the fine tune.
        {600, "2015-06-03 01:00:00", 0, 0, "      600 sec", 0, 0, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.difference);
        Device = DeviceState{};
        // Status and dialog log are cleared so the checks see only this case's "Checking" line,
        // result line and single message.
        status.clear();
        DialogService::Reset();
        PlugVendorDevice('E', 'A', c.offset, c.lastSet, c.deviceFineTune);
        Device.ManualFineTune = c.manual;
        Open();
        Click(1318);
        // Clock check first shows " >> Checking ..." and then the result, so the last two status
        // lines are checked in order.
        ASSERT_GE(status.size(), 2u);
        EXPECT_EQ(status[status.size() - 2], QStringLiteral(" >> Checking ..."));
        EXPECT_EQ(status.back(), QStringLiteral(" >> Time Difference = ") + c.difference);
        const auto asked = Messages();
        ASSERT_EQ(asked.size(), 1u);
        const QString message = QString::fromStdU16String(asked[0].Text);
        EXPECT_TRUE(message.startsWith(QStringLiteral("Driver E:\nModel:\tQ7A")))
            << message.toStdString();
        EXPECT_TRUE(message.endsWith(QStringLiteral("Difference:\t") + c.difference));
        EXPECT_EQ(DeviceSettings.TAdj, c.tadj);
        EXPECT_EQ(DeviceSettings.TAdjSuggested, c.suggested);
        // Both buttons are enabled again once the check ends.
        EXPECT_TRUE(Enabled(1317));
        EXPECT_TRUE(Enabled(1318));
        // The controls change only at the next notification: after DataChanged the slider holds
        // the new TAdj and the drift label follows it, empty for 0.
        page->DataChanged();
        EXPECT_EQ(FineTune()->value(), c.tadj);
        EXPECT_EQ(Drift()->text(), c.drift);
        ScsiTransport::Current().CloseHandle(Device.DeviceHandle);
        Device.DeviceHandle = InvalidDeviceHandle;
    }
}

// A clock check loads HMod into the record but leaves the hour radio buttons alone until
// SettingsChanged, so an unsent radio choice survives the check.
TEST_F(MaintainPage, ClockCheckLoadsTheHourModeButLeavesTheControlsUntilTheNextNotification)
{
    PlugVendorDevice('E');
    Open();
    Click(1395);
    // The time set puts the device in 12-hour mode, so the check below reads HMod 1 back while the
    // radio shows 24-hour.
    Click(1317); // the device is now in 12-hour mode
    Click(1394);
    ASSERT_TRUE(Find<QRadioButton>(1394)->isChecked());
    Click(1318);
    EXPECT_EQ(DeviceSettings.HMod, 1);
    EXPECT_TRUE(Find<QRadioButton>(1394)->isChecked());
    page->SettingsChanged();
    EXPECT_TRUE(Find<QRadioButton>(1395)->isChecked());
}

// After a clock check the record still holds the device's scroll speed 7, and the next time set
// sends 7 at byte 32 again.
TEST_F(MaintainPage, ClockCheckKeepsTheDevicesScrollSpeedForTheNextTimeSet)
{
    PlugVendorDevice('E');
    DeviceSettings.Sped = 7;
    Open();
    Click(1317);
    ASSERT_EQ(BlockByte(32), 7);
    Click(1318);
    EXPECT_EQ(DeviceSettings.Sped, 7);
    Click(1317);
    EXPECT_EQ(BlockByte(32), 7);
}

// Each fault hits the status read: the check shows only its "Checking" line, asks nothing and
// re-enables both buttons.
TEST_F(MaintainPage, ClockCheckWithoutAValidAnswerEndsQuietlyAndKeepsTheDevicesSettings)
{
    struct Case {
        const char *name;
        SimFaultKind fault;
    };
    for (const Case c :
         {Case{"no answer", SimFaultKind::NoAnswer}, Case{"garbage", SimFaultKind::Garbage},
          Case{"timeout", SimFaultKind::Timeout}}) {
        SCOPED_TRACE(c.name);
        Device = DeviceState{};
        status.clear();
        DialogService::Reset();
        PlugVendorDevice('E');
        // What the status read after the collection took from the device.
        DeviceSettings.Sped = 8;
        DeviceSettings.SetMessage("Keep walking");
        DeviceSettings.UPic.fill(0xFF);
        DeviceSettings.UPic[0] = 0x3C;
        DeviceSettings.Disp = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        Open();
        Simulator().InjectFault(SimFault{c.fault, SimCommand::ReadStatus});
        Click(1318);
        // Faults are cleared before the time set so that only the check meets them.
        Simulator().ClearFaults();
        EXPECT_TRUE(Messages().empty());
        EXPECT_EQ(status, std::vector<QString>{QStringLiteral(" >> Checking ...")});
        EXPECT_TRUE(Enabled(1317));
        EXPECT_TRUE(Enabled(1318));
        // A check that learnt nothing forgets nothing: the next time set gives the device
        // back its own message, picture, display order and speed, not the defaults.
        Click(1317);
        EXPECT_EQ(BlockByte(32), 8);
        // The ten display-order bytes from Disp arrive at offsets 33 to 42 unchanged.
        EXPECT_EQ(Block().substr(33, 10), std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a"));
        // The message arrives at offset 48 followed by a zero byte.
        EXPECT_EQ(Block().substr(48, 13), std::string("Keep walking\0", 13));
        EXPECT_EQ(BlockByte(112), 0x3C);
        ScsiTransport::Current().CloseHandle(Device.DeviceHandle);
        Device.DeviceHandle = InvalidDeviceHandle;
    }
}

// Only Shift and Ctrl held together open the factory set-up; each other combination makes a normal
// time set that writes a block.
TEST_F(MaintainPage, ShiftAndCtrlOnTimeSetOpenTheFactorySetUp)
{
    struct Case {
        Qt::KeyboardModifiers keys;
        bool factory;
    };
    const Case cases[] = {{Qt::ShiftModifier | Qt::ControlModifier, true},
                          {Qt::ShiftModifier, false},
                          {Qt::ControlModifier, false},
                          {Qt::NoModifier, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.keys));
        Device = DeviceState{};
        status.clear();
        PlugVendorDevice('E');
        DeviceSettings.TAdj = 11;
        DeviceSettings.Sped = 7;
        int opened = 0;
        bool factoryModeInside = false;
        // The hook runs in place of the factory dialog and records whether factory mode was on
        // while it was open.
        ShellHooks::Install(&ShellHooks::FactoryDialog, [&] {
            ++opened;
            factoryModeInside = Device.FactoryModeActive;
        });
        Open();
        // The block from any earlier time set is removed so an empty Block() proves the factory
        // path wrote nothing.
        fs::remove(sim.Path() / "devices" / "watch.block");
        // Marked as collected so the check below can show that the factory path makes drive E be
        // read again at the next search.
        MarkCollected(Device, 'E', {});
        Click(1317, c.keys);
        EXPECT_EQ(opened, c.factory ? 1 : 0);
        // After the set-up the device still plugged in is read again at the next search.
        EXPECT_EQ(WasCollected(Device, 'E', {}), !c.factory);
        EXPECT_FALSE(Device.FactoryModeActive);
        // After the set-up the device state is cleared except DeviceSeen, factory mode is off
        // again, Sped is back to 4 and TAdj to 0, and the page is reloaded as if no device were
        // present.
        if (c.factory) {
            EXPECT_TRUE(factoryModeInside);
            EXPECT_EQ(Device.CurrentDrive, 0);
            EXPECT_FALSE(Device.VendorDevice);
            EXPECT_EQ(Device.DeviceHandle, InvalidDeviceHandle);
            EXPECT_TRUE(Device.DeviceSeen);
            EXPECT_EQ(DeviceSettings.Sped, 4);
            EXPECT_EQ(DeviceSettings.TAdj, 0);
            // The page was loaded again: no device, the slider at the reset fine tune.
            EXPECT_FALSE(Enabled(1317));
            EXPECT_FALSE(Shown(1318));
            EXPECT_EQ(FineTune()->value(), 0);
            EXPECT_TRUE(Block().empty());
            EXPECT_TRUE(status.empty());
        } else {
            // Not the factory path: an ordinary time set wrote a full block and the handle is
            // still open, so it is closed here.
            EXPECT_EQ(Block().size(), 256u);
            ScsiTransport::Current().CloseHandle(Device.DeviceHandle);
            Device.DeviceHandle = InvalidDeviceHandle;
        }
    }
}

// Each failure is shown in the chosen language: only a missing device asks a message box, and
// every other failure writes a status text instead and writes nothing to the device.
TEST_F(MaintainPage, FailuresAreReportedInTheUsersLanguage)
{
    enum Kind { NoDevice, BlockRefused, VendorGone, HandleClosed, FileWriteFails, DriveGone };
    struct Case {
        const char *name;
        Kind kind;
        int language;
        // statusText is a catalogue index; -1 skips the status check.
        int statusText; // -1: no status text
        bool messageBox;
    };
    const Case cases[] = {
        {"no device", NoDevice, 3, -1, true},
        {"block refused", BlockRefused, 3, 109, false},
        {"block refused", BlockRefused, 1, 109, false},
        {"vendor drive gone", VendorGone, 4, 77, false},
        {"handle closed", HandleClosed, 0, 77, false},
        {"clock file not written", FileWriteFails, 5, 109, false},
        {"file drive gone", DriveGone, 2, 77, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Settings.Language = c.language;
        Device = DeviceState{};
        status.clear();
        DialogService::Reset();
        // Drives, simulated devices and the settings file are wiped each case so leftovers from an
        // earlier case cannot satisfy the checks below.
        fs::remove_all(sim.Path() / "drives");
        fs::remove_all(sim.Path() / "devices");
        fs::remove(Paths.SettingsPath);
        // The first three kinds need a vendor device; the others use a file device on F.
        const bool vendor =
            c.kind == BlockRefused || c.kind == VendorGone || c.kind == HandleClosed;
        if (vendor)
            PlugVendorDevice('E');
        else
            PlugFileDevice('F');
        Open();
        switch (c.kind) {
        case BlockRefused:
            Simulator().InjectFault(SimFault{SimFaultKind::CheckCondition, SimCommand::WriteBlock});
            break;
        case VendorGone:
            fs::remove_all(sim.Path() / "drives" / "E");
            break;
        case HandleClosed:
            ScsiTransport::Current().CloseHandle(Device.DeviceHandle);
            Device.DeviceHandle = InvalidDeviceHandle;
            break;
        case FileWriteFails:
            // File writes fail from the first one on, so CLOCK.TXT cannot be written.
            FileIo::FailAfter(0, true);
            break;
        case DriveGone:
            fs::remove_all(sim.Path() / "drives" / "F");
            break;
        case NoDevice:
            // Dropped by the device-change handling, the page not told yet.
            Device.CurrentDrive = 0;
            fs::remove_all(sim.Path() / "drives" / "F");
            break;
        }
        Click(1317);
        // Faults are cleared right after the click so the checks below read files normally.
        FileIo::ClearFaults();
        Simulator().ClearFaults();

        const auto asked = Messages();
        if (c.messageBox) {
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].Text, u"### Not found Pasu-Disk ###");
            EXPECT_EQ(asked[0].Style & MessageButtonMask, MessageOkOnly);
        } else {
            // Never the message that would make the user unplug a disk that got nothing.
            EXPECT_TRUE(asked.empty());
        }
        if (c.statusText >= 0) {
            ASSERT_FALSE(status.empty());
            // The status text is the catalogue message with one leading space, and no status line
            // in the case may report a time set.
            EXPECT_EQ(status.back(), QLatin1Char(' ') + Text(c.statusText));
            for (const QString &shown : status)
                EXPECT_FALSE(shown.contains(QStringLiteral("TimeSet"))) << shown.toStdString();
        }
        // Nothing was taken for a change of the device.
        EXPECT_FALSE(fs::exists(sim.Path() / "drives/F/CLOCK.TXT"));
        // When the write itself is refused the block file is not checked, since the simulator may
        // still have the earlier state of that path.
        if (c.kind != BlockRefused) {
            EXPECT_FALSE(fs::exists(sim.Path() / "devices/watch.block"));
        }
        // LastChange is not checked for the file write failure.
        if (c.kind != FileWriteFails) {
            EXPECT_EQ(Ini("LastChange", "FineTune"), "<none>");
        }
        if (Device.DeviceHandle != InvalidDeviceHandle)
            ScsiTransport::Current().CloseHandle(Device.DeviceHandle);
        Device.DeviceHandle = InvalidDeviceHandle;
    }
}

// Ten removable drives D to M exist but only eight buttons show, named D: to K:; all stay
// disabled, and only the current drive F (index 2) is extra bold and set in a larger font.
TEST_F(MaintainPage, DriveButtonsNameUpToEightRemovableDrivesAndStayDisabled)
{
    for (char letter = 'D'; letter <= 'M'; ++letter)
        fs::create_directories(sim.Path() / "drives" / std::string(1, letter));
    PlugVendorDevice('F');
    Open();
    const QString expected[] = {"D:", "E:", "F:", "G:", "H:", "I:", "J:", "K:"};
    // DriveButtonCount buttons have consecutive ids from 1371, so button i belongs to the i-th
    // drive in letter order.
    for (int i = 0; i < CMaintainPage::DriveButtonCount; ++i) {
        auto *button = Find<QPushButton>(1371 + i);
        EXPECT_EQ(button->text(), expected[i]) << i;
        EXPECT_EQ(button->accessibleName(), expected[i]) << i;
        EXPECT_TRUE(Shown(1371 + i)) << i;
        EXPECT_FALSE(button->isEnabled()) << i;
        EXPECT_EQ(button->font().weight() == QFont::ExtraBold, i == 2) << i;
    }
    EXPECT_GT(Find<QPushButton>(1373)->font().pixelSize(),
              Find<QPushButton>(1371)->font().pixelSize());

    // Two drives left: two buttons, the others empty and hidden.
    for (char letter = 'F'; letter <= 'M'; ++letter)
        fs::remove_all(sim.Path() / "drives" / std::string(1, letter));
    // With only D and E left, DataChanged fills two buttons and empties and hides the rest.
    page->DataChanged();
    EXPECT_EQ(Find<QPushButton>(1372)->text(), QStringLiteral("E:"));
    EXPECT_TRUE(Shown(1372));
    EXPECT_FALSE(Shown(1373));
    EXPECT_EQ(Find<QPushButton>(1373)->text(), QString());
    // The drive buttons do nothing, being disabled.
    QTest::mouseClick(Find<QPushButton>(1371), Qt::LeftButton);
    EXPECT_TRUE(Messages().empty());
}

// For each of the six languages SettingsChanged must retitle every button and label and set their
// accessible names to the same text, including controls hidden on this page.
TEST_F(MaintainPage, EveryTextFollowsTheLanguage)
{
    PlugVendorDevice('E');
    Device.ManualFineTune = 1;
    DeviceSettings.TAdj = -8;
    Open();
    const std::pair<int, int> buttons[] = {
        {1394, 83},  {1395, 84}, {1409, 110}, {1410, 111}, {1454, 103}, {1455, 104}, {1411, 148},
        {1412, 149}, {1317, 63}, {1318, 89},  {1397, 91},  {1320, 92},  {1396, 103}, {1401, 104}};
    const std::pair<int, int> labels[] = {
        {2040, 126}, {2047, 164}, {2041, 102}, {2042, 125}, {2043, 124}};
    for (int language = 0; language < 6; ++language) {
        SCOPED_TRACE(language);
        Settings.Language = language;
        page->SettingsChanged();
        for (auto [id, text] : buttons) {
            EXPECT_EQ(Find<QAbstractButton>(id)->text(), Text(text)) << id;
            EXPECT_EQ(Find<QAbstractButton>(id)->accessibleName(), Text(text)) << id;
        }
        for (auto [id, text] : labels) {
            EXPECT_EQ(Find<QLabel>(id)->text(), Text(text)) << id;
            EXPECT_EQ(Find<QLabel>(id)->accessibleName(), Text(text)) << id;
        }
        EXPECT_EQ(Find<QCheckBox>(1456)->accessibleName(), Text(164));
        EXPECT_EQ(Find<QComboBox>(1451)->accessibleName(), Text(126));
        // Message 62 with %d replaced by 8, the size of TAdj -8, is expected as both the drift
        // text and the slider's accessible name.
        const QString drift = Text(62).replace(QStringLiteral("%d"), QStringLiteral("8"));
        EXPECT_EQ(Drift()->text(), drift);
        EXPECT_EQ(FineTune()->accessibleName(), drift);
    }
}

// The page in the main window in every language, with a vendor-command device whose
// clock was just checked; the pictures land in build/screenshots.
TEST_F(MaintainPage, ScreenshotsInEveryLanguage)
{
    // STRIDON_BINARY_DIR is a build-time macro; the pictures land under it whatever the working
    // directory.
    const QString out = QStringLiteral(STRIDON_BINARY_DIR "/screenshots");
    QDir().mkpath(out);
    // The personal values are written before the window is built in the loop, so it reads them
    // from the settings file.
    ProfileFile profile(Paths.SettingsPath);
    profile.WriteString("Personal", "Height", "175");
    profile.WriteString("Personal", "Weight_g", "70000");
    profile.WriteString("Personal", "StepSize", "70");
    for (int language = 0; language < 6; ++language) {
        SCOPED_TRACE(language);
        // The language is written to the settings file rather than Settings, so the main window
        // reads it as at start-up.
        profile.WriteInt("Advance", "Language", language);
        DialogService::Reset();
        CMainDlg window;
        // 30 seconds fast over ten days, as in the first clock-check case, so the status line
        // shows a time difference.
        PlugVendorDevice('E', 'A', 30, "2015-05-24 08:30:00", 5);
        fs::create_directories(sim.Path() / "drives" / "G");
        Device.ManualFineTune = 1;
        DeviceSettings.AlarmOn = 1;
        DeviceSettings.AlarmHour = 7;
        DeviceSettings.AlarmMinute = 15;
        // The window's tab host is told of the new device and settings before the maintenance page
        // is selected, so the page is filled when it first shows.
        TabHost(window).DataChanged();
        window.SettingsChanged();
        TabHost(window).SelectPage(CPageTabCtrl::MaintainPage);
        window.show();
        QApplication::processEvents();
        // The clock check button is found in the whole window by the same object name the page
        // uses.
        auto *check = window.findChild<QPushButton *>(QStringLiteral("1318"));
        ASSERT_NE(check, nullptr);
        QTest::mouseClick(check, Qt::LeftButton);
        // A second DataChanged loads the check's results into the controls, as the clock-check
        // test shows they wait for it.
        TabHost(window).DataChanged();
        QApplication::processEvents();
        EXPECT_TRUE(Label(window, CMainDlg::StatusLineId)
                        .text()
                        .startsWith(QStringLiteral(" >> Time Difference")));
        // The window is expected to report no texts from CutTexts in this language before the
        // picture is taken.
        EXPECT_EQ(Lines(CutTexts(window)), "");
        const QImage shot = window.grab().toImage();
        const QString name = QStringLiteral("%1/maintain-%2.png").arg(out).arg(language);
        EXPECT_TRUE(shot.save(name)) << name.toStdString();
        // Closed each pass because the next language plugs drive E in again.
        ScsiTransport::Current().CloseHandle(Device.DeviceHandle);
        Device.DeviceHandle = InvalidDeviceHandle;
    }
}

} // namespace
