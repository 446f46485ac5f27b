// The time set to the current device: whether the device is still there, and what
// became of the block or the file sent to it.
#include "device/TimeSet.h"

#include "app/ProfileFile.h"
#include "platform/Clock.h"
#include "platform/FileIo.h"
#include "platform/Volumes.h"
#include "platform/sim/firmware/DeviceSimulator.h"
#include "state/DeviceSettingsRecord.h"
#include "state/DeviceState.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <set>

namespace fs = std::filesystem;

namespace
{

// Removable drives by letter, each a folder below the base.
class FolderVolumes : public Volumes
{
public:
    explicit FolderVolumes(fs::path base) : m_base(std::move(base)) {}
    std::set<char> Removable;

    // Bit n stands for letter 'A' + n, and C is always present, so Removable {E} gives 0b100 |
    // 0b10000 = 0x14.
    uint32_t LogicalDrives() override
    {
        uint32_t mask = 1u << 2;
        for (char letter : Removable)
            mask |= 1u << (letter - 'A');
        return mask;
    }
    int DriveType(std::string_view root) override
    {
        // C is fixed, letters in Removable are removable, and any other letter reads as a drive
        // with no root.
        const char letter = DriveLetterOfRoot(root);
        return letter == 'C'             ? DriveFixed
               : Removable.count(letter) ? DriveRemovable
                                         : DriveNoRootDir;
    }
    fs::path RootPath(char letter) override
    {
        // Letters not in Removable get an empty path, so erasing a letter is how the DriveGone
        // cases make the drive vanish.
        return Removable.count(letter) ? m_base / "drives" / std::string(1, letter) : fs::path();
    }
    std::string CommandPath(char letter) override { return std::string(1, letter); }

private:
    fs::path m_base;
};

class TimeSet : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // 2015-06-03 08:30:00 local time, which reaches the results as hour 8, minute 30 and the
        // clock file as Date=20150603, Time=083000.
        std::tm local = LocalTime(2015, 6, 3, 8, 30, 0);
        clock.Time = std::mktime(&local);
        Clock::Install(&clock);
        // The link holds pointers to the fixture's members, so each send sees the values they hold
        // at that moment.
        link.State = &state;
        link.Record = &record;
        link.Transport = &sim;
        link.Drives = &volumes;
        link.SettingsFile = &settings;
    }
    void TearDown() override
    {
        // Clears the fault settings made through FileIo's static calls, which would otherwise
        // outlast the test.
        FileIo::ClearFaults();
        Clock::Install(nullptr);
    }

    // A vendor-command device on drive E (or without a letter), open as discovery leaves it.
    void Vendor(char drive)
    {
        SimulatedDevice device;
        device.Name = "watch";
        // '*' stands for a device without a drive letter: it gets drive 0 and is opened by its
        // simulated file path instead of by letter.
        device.Drive = drive == '*' ? 0 : drive;
        ASSERT_TRUE(WriteSimulatedDevice(dir.Path(), device));
        if (drive != '*')
            volumes.Removable.insert(drive);
        state.CurrentDrive = drive;
        state.VendorDevice = true;
        state.VariantLetter = 'A';
        state.DeviceHandle =
            drive == '*' ? sim.OpenDevicePath(SimulatedDeviceFile(dir.Path(), "watch").string())
                         : sim.OpenVolume(drive);
        // A fatal assertion in this helper returns only from the helper, so the calling test goes
        // on even when it fails.
        ASSERT_NE(state.DeviceHandle, InvalidDeviceHandle);
    }

    void FileDevice(char drive)
    {
        volumes.Removable.insert(drive);
        // The folder must exist for the clock file to be written; no handle is opened, since the
        // file device is reached through its root path.
        fs::create_directories(dir / "drives" / std::string(1, drive));
        state.CurrentDrive = drive;
    }

    TempDir dir;
    FakeClock clock;
    DeviceSimulator sim{dir.Path()};
    FolderVolumes volumes{dir.Path()};
    ProfileFile settings{dir / "Stridon2.INI"};
    DeviceState state;
    DeviceSettingsRecord record;
    DeviceLink link;
};

TEST_F(TimeSet, BlockOutcomes)
{
    enum Change { None, HandleClosed, DriveGone, Refused };
    struct Case {
        char drive;
        Change change;
        TimeSetOutcome outcome;
    };
    const Case cases[] = {
        {'E', None, TimeSetOutcome::Sent},
        {'*', None, TimeSetOutcome::Sent},
        {'E', HandleClosed, TimeSetOutcome::DeviceGone},
        {'*', HandleClosed, TimeSetOutcome::DeviceGone},
        {'E', DriveGone, TimeSetOutcome::DeviceGone},
        {'E', Refused, TimeSetOutcome::WriteFailed},
        {'*', Refused, TimeSetOutcome::WriteFailed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.drive << " " << c.change);
        // Each case starts with no simulated device, no removable drives and a fresh state, so one
        // case's handle or drive never reaches the next.
        fs::remove_all(dir / "devices");
        volumes.Removable.clear();
        state = DeviceState{};
        Vendor(c.drive);
        state.ManualFineTune = 0;
        record.TAdj = 3;
        // With manual fine-tune off, the suggestion -140 is sent in place of TAdj 3.
        record.TAdjSuggested = -140;
        if (c.change == HandleClosed) {
            sim.CloseHandle(state.DeviceHandle);
            state.DeviceHandle = InvalidDeviceHandle;
        } else if (c.change == DriveGone) {
            volumes.Removable.erase(c.drive);
        } else if (c.change == Refused) {
            sim.InjectFault(SimFault{SimFaultKind::CheckCondition, SimCommand::WriteBlock});
        }
        const TimeSetResult result = SendTimeSetBlock(link);
        // Cleared right after the send so that a refusal injected for one case does not hit the
        // next.
        sim.ClearFaults();
        EXPECT_EQ(result.Outcome, c.outcome);
        // A suggestion beyond the device's range is sent, and shown, as its nearest end.
        EXPECT_EQ(result.FineTune, -99);
        EXPECT_EQ(result.Time.tm_hour, 8);
        EXPECT_EQ(result.Time.tm_min, 30);
        const std::string block = TempDir::Read(dir / "devices" / "watch.block");
        if (c.outcome == TimeSetOutcome::Sent) {
            ASSERT_EQ(block.size(), 256u);
            // Byte 31 carries the fine-tune as one byte: -99 & 0xFF is 0x9D.
            EXPECT_EQ(static_cast<uint8_t>(block[31]), static_cast<uint8_t>(-99 & 0xFF));
        } else if (c.outcome == TimeSetOutcome::DeviceGone) {
            EXPECT_TRUE(block.empty());
        }
        // Closes any handle still open, so the next case's Vendor starts without it.
        if (state.DeviceHandle != InvalidDeviceHandle)
            sim.CloseHandle(state.DeviceHandle);
    }
}

TEST_F(TimeSet, ClockFileOutcomes)
{
    enum Change { None, DriveGone, WriteFails };
    struct Case {
        Change change;
        TimeSetOutcome outcome;
        bool lastChangeStored;
    };
    const Case cases[] = {
        {None, TimeSetOutcome::Sent, true},
        {DriveGone, TimeSetOutcome::DeviceGone, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.change);
        // With the settings file removed, the LastChange check sees only what this case stored.
        fs::remove(dir / "Stridon2.INI");
        state = DeviceState{};
        FileDevice('F');
        record.HMod = 1;
        if (c.change == DriveGone)
            volumes.Removable.erase('F');
        // The fine-tune is passed in directly; -31 is within range and comes back unchanged.
        const TimeSetResult result = SendTimeSetClockFile(link, -31);
        EXPECT_EQ(result.Outcome, c.outcome);
        EXPECT_EQ(result.FineTune, -31);
        const std::string text = TempDir::Read(dir / "drives/F/CLOCK.TXT");
        if (c.outcome == TimeSetOutcome::Sent)
            EXPECT_EQ(text, "Date=20150603\r\nTime=083000\r\nTAdj=-31\r\nHMod=1\r\n");
        else
            EXPECT_TRUE(text.empty());
        // The sent fine-tune is stored under LastChange only when the file reached the device.
        EXPECT_EQ(settings.ReadString("LastChange", "FineTune", "", 16),
                  c.lastChangeStored ? "-31" : "");
        // Removes drive F's folder so the next case starts from an empty folder.
        fs::remove_all(dir / "drives");
    }
    // A file that cannot be written is a failure, not a success.
    FileDevice('F');
    FileIo::FailAfter(0, true);
    EXPECT_EQ(SendTimeSetClockFile(link, 2).Outcome, TimeSetOutcome::WriteFailed);
    // So is one the device's folder never got flushed: the user must not unplug it yet.
    FileIo::ClearFaults();
    FileIo::FolderFlushFails(EIO);
    EXPECT_EQ(SendTimeSetClockFile(link, 3).Outcome, TimeSetOutcome::WriteFailed);
}

} // namespace
