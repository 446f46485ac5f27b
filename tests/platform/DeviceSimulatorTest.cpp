/*
 * Exercises DeviceSimulator, which answers device commands from files in a temporary folder. A
 * drives/<letter> folder stands for a plugged-in drive, and devices/<name>.ini describes the
 * device. The .records, .pages and .block files hold the device's memory and the last written
 * block. The fixture pins the time zone to UTC and installs a fake clock with a fixed time and
 * tick, so dates, drift and challenge answers come out the same on every run. Tests create a
 * device with Add, fill its memory from Hour values, open it by drive letter or ini path, and call
 * the commands, injecting faults for the failure paths.
 */
#include "platform/sim/firmware/DeviceSimulator.h"
#include "device/ClockCheck.h"
#include "device/CommandBlock.h"
#include "device/InquiryMatch.h"
#include "device/StatusRead.h"
#include "platform/Clock.h"
#include "platform/sim/firmware/DeviceMemory.h"
#include "support/ProgramStateGuard.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace
{

constexpr std::time_t Now = 1432728000; // 2015-05-27 12:00:00 UTC

class SimulatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // UTC must be set before tzset. Otherwise the local date fields the simulator reports,
        // such as 15 5 27 12 0 30 and 2015-05-27 13:00:00, would shift with the host's zone.
        setenv("TZ", "UTC", 1);
        tzset();
        clock.Time = Now;
        clock.Tick = 0x00C0FFEE;
        // Tests move time by changing clock.Time, which the simulator sees through this installed
        // clock. An hour later, a time set stores 13:00:00.
        Clock::Install(&clock);
    }
    ProgramStateGuard guard;

    // Returns the device as written, so a test can change its clock offset, last set time or fine
    // tune and write it again.
    SimulatedDevice Add(std::string name, char drive, char variant, bool holds = true)
    {
        SimulatedDevice d;
        d.Name = std::move(name);
        d.Drive = drive;
        d.Variant = variant;
        d.HoldsData = holds;
        EXPECT_TRUE(WriteSimulatedDevice(dir.Path(), d));
        return d;
    }

    // Every minute of the hour gets the same count, and tests overwrite single minutes to check
    // sums and saturation.
    static HourSteps Hour(int day, int hour, uint16_t perMinute)
    {
        HourSteps h;
        h.Year = 2015;
        h.Month = 5;
        h.Day = day;
        h.Hour = hour;
        h.Minutes.fill(perMinute);
        return h;
    }

    TempDir dir;
    FakeClock clock;
    // Declared after dir, so dir already exists when its path is handed to the simulator, because
    // members are built in declaration order.
    DeviceSimulator sim{dir.Path()};
};

struct InquiryCase {
    const char *Name;
    char Variant; // 0: plain drive without device file
    bool Holds;
};

class SimulatorInquiry : public SimulatorTest, public ::testing::WithParamInterface<InquiryCase>
{
};

} // namespace

// With a variant, a device file ties drive F to the watch. Without one, only the drive folder
// exists, so the inquiry still succeeds but MatchInquiry finds no device.
TEST_P(SimulatorInquiry, AnswerMatchesTheIdentification)
{
    if (GetParam().Variant) {
        Add("watch", 'F', GetParam().Variant, GetParam().Holds);
    } else {
        std::filesystem::create_directories(dir / "drives/F");
    }
    std::array<uint8_t, 128> buffer{};
    EXPECT_EQ(sim.Inquiry('F', buffer), 0);
    EXPECT_EQ(sim.OpenHandleCount(), 0u); // the letter form closes again
    for (int i = 36; i < 128; ++i)
        ASSERT_EQ(buffer[i], 0) << "byte " << i << " beyond the 36 the device sends";
    const auto identity = MatchInquiry(buffer);
    ASSERT_EQ(identity.has_value(), GetParam().Variant != 0);
    if (identity) {
        EXPECT_EQ(identity->VariantLetter, GetParam().Variant);
        EXPECT_EQ(identity->HoldsData, GetParam().Holds);
    }
}

INSTANTIATE_TEST_SUITE_P(All, SimulatorInquiry,
                         ::testing::Values(InquiryCase{"PagesWithData", 'A', true},
                                           InquiryCase{"RecordsWithData", 'E', true},
                                           InquiryCase{"StatusOnly", 'I', false},
                                           InquiryCase{"PlainDrive", 0, false}),
                         [](const auto &tp) { return std::string(tp.param.Name); });

// A device with no drive letter can only be reached through its ini path. A letter without a drive
// folder and a missing ini both fail to open.
TEST_F(SimulatorTest, OpeningFailsForMissingDrivesAndDevices)
{
    std::array<uint8_t, 64> buffer{};
    EXPECT_EQ(sim.Inquiry('G', buffer), TransportOpenFailed);
    EXPECT_EQ(sim.Inquiry((dir / "devices/none.ini").string(), buffer), TransportOpenFailed);
    Add("loose", 0, 'A');
    EXPECT_EQ(sim.Inquiry((dir / "devices/loose.ini").string(), buffer), 0);
    EXPECT_TRUE(MatchInquiry(buffer).has_value());
}

// The watch runs 30 s ahead and was set ten days ago with fine tune 5. The suggested adjustment 2
// fits 5 minus 30 s over 10 days, just as the clock-check test's 23 fits 3 plus 40 s over 2 days.
TEST_F(SimulatorTest, StatusReadMeasuresTheDrift)
{
    SimulatedDevice d = Add("watch", 'E', 'A');
    d.ClockOffsetSeconds = 30;
    d.LastSet = "2015-05-17 12:00:00";
    d.FineTune = 5;
    ASSERT_TRUE(WriteSimulatedDevice(dir.Path(), d));

    DeviceState device;
    device.DeviceHandle = sim.OpenVolume('E');
    device.CurrentDrive = 'E';
    device.VariantLetter = 'A';
    device.ManualFineTune = 0;
    DeviceSettingsRecord record;
    EXPECT_TRUE(StatusRead(sim, device, record, 0, nullptr));
    EXPECT_EQ(record.TAdjSuggested, 2);
    EXPECT_EQ(record.TAdj, 2);
    // Factory settings of a device that never received a block.
    EXPECT_EQ(record.Sped, 4);
    EXPECT_EQ(record.Disp, DefaultDisp);
    EXPECT_EQ(record.LedPowerFromHour, 8);
    EXPECT_EQ(record.LedPowerToHour, 18);
    EXPECT_EQ(record.UPic[0], 0xFF);

    DeviceBlock answer;
    // The challenge is the tick XOR StatusChallengeKey. The reply sits in bytes 252 to 255, least
    // significant byte first, and must equal the simulator's answer rather than all ones.
    sim.ReadStatus(device.DeviceHandle, answer, clock.Tick ^ StatusChallengeKey);
    uint32_t reply = 0;
    for (int i = 0; i < 4; ++i)
        reply |= uint32_t(answer[252 + i]) << (8 * i);
    EXPECT_EQ(reply, SimulatedChallengeAnswer(clock.Tick ^ StatusChallengeKey, clock.Tick));
    EXPECT_NE(reply, 0xFFFFFFFFu);
    // This is year 15, month 5, day 27, 12:00:30: Now plus the 30 s offset. Only the first 256
    // bytes of the answer carry data.
    const uint8_t watch[] = {15, 5, 27, 12, 0, 30};
    EXPECT_EQ(std::memcmp(answer.data() + 16, watch, 6), 0);
    for (int i = 256; i < 512; ++i)
        ASSERT_EQ(answer[i], 0);
}

// A time-set block is stored as its first 256 bytes in watch.block. It zeroes the clock offset,
// records the clock time as last set and takes TAdj as the fine tune. A later status read returns
// the block's settings.
TEST_F(SimulatorTest, WrittenBlockComesBackInTheStatusAnswer)
{
    Add("watch", 'E', 'I');
    DeviceSettingsRecord sent;
    ResetBeforeStatusRead(sent);
    sent.SetMessage("Keep walking");
    sent.UPic[0] = 0x3C;
    sent.UPic[1] = 0x7E;
    sent.Disp = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    sent.Sped = 6;
    sent.HMod = 1;
    sent.TAdj = -7;
    sent.SleepMonitorOn = 1;
    sent.SleepStartHour = 22;
    sent.SleepStartMinute = 5;
    sent.SleepStopHour = 6;
    sent.SleepStopMinute = 50;
    sent.AlarmOn = 1;
    sent.LedPowerControl = 1;
    sent.LedPowerFromHour = 7;
    sent.LedPowerToHour = 23;
    sent.Fahrenheit = 1;
    sent.EchoFlag1 = 1;
    sent.SmartDisplay = 1;

    clock.Time = Now + 3600; // the device clock was 100 s ahead before the time set
    const int handle = sim.OpenVolume('E');
    const DeviceBlock block = BuildCommandBlock(sent, 'I', true, CommandBlockForm::TimeSet);
    EXPECT_EQ(sim.WriteBlock(handle, block), 0);
    EXPECT_EQ(TempDir::Read(dir / "devices/watch.block"),
              std::string(reinterpret_cast<const char *>(block.data()), 256));
    const auto stored = ReadSimulatedDevice(dir / "devices/watch.ini");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->ClockOffsetSeconds, 0);
    EXPECT_EQ(stored->LastSet, "2015-05-27 13:00:00");
    EXPECT_EQ(stored->FineTune, -7);

    DeviceState device;
    device.DeviceHandle = handle;
    device.ManualFineTune = 1;
    DeviceSettingsRecord back;
    clock.Time += 60;
    EXPECT_TRUE(StatusRead(sim, device, back, 0, nullptr));
    EXPECT_EQ(back.Message(), "Keep walking");
    EXPECT_EQ(back.UPic[0], 0x3C);
    EXPECT_EQ(back.UPic[1], 0x7E);
    // Only two picture bytes were set, so the rest keep the factory 0xFF.
    EXPECT_EQ(back.UPic[2], 0xFF);
    EXPECT_EQ(back.Disp, sent.Disp);
    EXPECT_EQ(back.Sped, 6);
    EXPECT_EQ(back.HMod, 1);
    EXPECT_EQ(back.TAdj, -7);
    EXPECT_EQ(back.SleepMonitorOn, 1);
    EXPECT_EQ(back.SleepStartHour, 22);
    EXPECT_EQ(back.SleepStartMinute, 5);
    EXPECT_EQ(back.SleepStopHour, 6);
    EXPECT_EQ(back.SleepStopMinute, 50);
    EXPECT_EQ(back.AlarmOn, 0); // not read back
    EXPECT_EQ(back.LedPowerControl, 1);
    EXPECT_EQ(back.LedPowerFromHour, 7);
    EXPECT_EQ(back.LedPowerToHour, 23);
    EXPECT_EQ(back.Fahrenheit, 1);
    EXPECT_EQ(back.EchoFlag0, 0);
    EXPECT_EQ(back.EchoFlag1, 1);
    EXPECT_EQ(back.SmartDisplay, 1);
}

// A variant A device refuses a block built for variant E with -2, and last set stays empty.
TEST_F(SimulatorTest, BlockForAnotherVariantIsRefused)
{
    Add("watch", 'E', 'A');
    const int handle = sim.OpenVolume('E');
    DeviceSettingsRecord record;
    const DeviceBlock block = BuildCommandBlock(record, 'E', true, CommandBlockForm::Factory);
    EXPECT_EQ(sim.WriteBlock(handle, block), -2);
    EXPECT_TRUE(ReadSimulatedDevice(dir / "devices/watch.ini")->LastSet.empty());
}

// Each page holds eight 64-byte hour records: the date and hour in bytes 0 to 3, then big-endian
// sums of minute pairs. Bytes 4 and 5 hold 300 + 320 from minutes 0 and 1, and bytes 6 and 7 hold
// 1 + 1 from minutes 2 and 3. Page 8 carries hours 8 to 15, and page 10 carries hour 16.
TEST_F(SimulatorTest, PagesAreServedAndEndOfTransferEmptiesThem)
{
    const SimulatedDevice d = Add("watch", 'E', 'A');
    std::vector<HourSteps> hours;
    for (int h = 0; h < 9; ++h)
        hours.push_back(Hour(20, 8 + h, static_cast<uint16_t>(h + 1)));
    hours[0].Minutes[0] = 300;
    hours[0].Minutes[1] = 0x0140;
    ASSERT_TRUE(WriteDeviceMemory(dir.Path(), d, hours));
    const int handle = sim.OpenVolume('E');
    DeviceBlock page;
    EXPECT_EQ(sim.ReadPage(handle, 8, page), 0);
    EXPECT_EQ(page[0], 15);
    EXPECT_EQ(page[1], 5);
    EXPECT_EQ(page[2], 20);
    EXPECT_EQ(page[3], 8);
    EXPECT_EQ(page[4], 0x02); // 300 + 320 = 620 = 0x026C, high byte first
    EXPECT_EQ(page[5], 0x6C);
    EXPECT_EQ(page[7], 2);
    EXPECT_EQ(page[7 * 64 + 3], 15); // eighth record: hour 15
    EXPECT_EQ(sim.ReadPage(handle, 10, page), 0);
    EXPECT_EQ(page[3], 16);
    EXPECT_EQ(page[64], 0);                            // after the ninth hour nothing valid follows
    EXPECT_EQ(sim.ReadPage(handle, 8 + 256, page), 0); // only the low 8 bits count
    EXPECT_EQ(page[3], 8);

    // EndTransfer clears the pages, so a later read of page 8 returns all zeros.
    EXPECT_EQ(sim.EndTransfer(handle), 0);
    EXPECT_EQ(sim.ReadPage(handle, 8, page), 0);
    EXPECT_EQ(page, DeviceBlock{});
}

// With 40 hours, page 8 stays empty and the records start at page 96. Even pages 96 to 104 hold
// eight hours each, 5 × 8 = 40, and the image is 105 pages long.
TEST_F(SimulatorTest, ManyHoursGoToTheHighPages)
{
    std::vector<HourSteps> hours;
    for (int i = 0; i < 40; ++i)
        hours.push_back(Hour(1 + i / 10, 8 + i % 10, 1));
    const std::string pages = BuildDevicePages(hours);
    ASSERT_EQ(pages.size(), 105u * 512);
    EXPECT_EQ(pages[8 * 512], 0);
    EXPECT_EQ(pages[96 * 512 + 3], 8);
    EXPECT_EQ(pages[104 * 512 + 7 * 64 + 3], 17); // hour index 39
}

// Each record covers half a day as twelve rows, one per hour, of five-minute sums in little-endian
// words. Row 9's first sum, 65535 + 4 × 2, saturates at 0xFFFF. Hour 13 lands in row 1 of the noon
// record as 5 × 1 = 5. The third record, 21 May at midnight, starts with 5 × 3 = 15 and carries
// the 0x0F mark at byte 292.
TEST_F(SimulatorTest, RecordsComeOneAfterAnother)
{
    const SimulatedDevice d = Add("watch", 0, 'E');
    std::vector<HourSteps> hours = {Hour(20, 9, 2), Hour(20, 13, 1), Hour(21, 0, 3)};
    hours[0].Minutes[4] = 65535; // the five-minute sum saturates
    ASSERT_TRUE(WriteDeviceMemory(dir.Path(), d, hours));
    const int handle = sim.OpenDevicePath((dir / "devices/watch.ini").string());
    ASSERT_NE(handle, InvalidDeviceHandle);
    DeviceBlock r;
    EXPECT_EQ(sim.ReadRecord(handle, r), 0);
    EXPECT_EQ(r[3], 0);
    EXPECT_EQ(r[4 + 9 * 24], 0xFF); // row 9, first five minutes
    EXPECT_EQ(r[5 + 9 * 24], 0xFF);
    EXPECT_EQ(r[4 + 9 * 24 + 2], 10); // next five minutes: 5 x 2
    EXPECT_NE(r[292], 0x0F);
    EXPECT_EQ(sim.ReadRecord(handle, r), 0);
    EXPECT_EQ(r[3], 12);
    EXPECT_EQ(r[4 + 24], 5);
    EXPECT_EQ(sim.ReadRecord(handle, r), 0);
    EXPECT_EQ(r[2], 21);
    EXPECT_EQ(r[4], 15);
    EXPECT_EQ(r[292], 0x0F);
    // Past the last record, the device answers an empty block with success.
    EXPECT_EQ(sim.ReadRecord(handle, r), 0);
    EXPECT_EQ(r, DeviceBlock{});
}

// A status command with data going out gets -2, and so does an unknown vendor sub-code. An unknown
// handle gives EBADF, and a drive without a device file refuses the status read with -2.
TEST_F(SimulatorTest, WrongDirectionOrUnknownCommandIsRefused)
{
    Add("watch", 'E', 'A');
    const int handle = sim.OpenVolume('E');
    DeviceBlock buffer{};
    EXPECT_EQ(
        sim.PassThrough(handle, ReadStatusCdb(0, 0), ScsiDirection::DataOut, buffer.data(), 256, 3),
        -2);
    EXPECT_EQ(sim.PassThrough(handle, VendorCdb(VendorSubCode(9)), ScsiDirection::DataIn,
                              buffer.data(), 512, 3),
              -2);
    EXPECT_EQ(sim.ReadStatus(4711, buffer, 0), EBADF);
    std::filesystem::create_directories(dir / "drives/G");
    const int plain = sim.OpenVolume('G');
    EXPECT_EQ(sim.ReadStatus(plain, buffer, 0), -2);
}

// Result is what the simulator logs for the last command of the status read, and RecordResult is
// what a record read returns under the same fault.
struct FaultCase {
    const char *Name;
    SimFaultKind Kind;
    int Result;
    int RecordResult; // a record must arrive whole
};

class SimulatorFaults : public SimulatorTest, public ::testing::WithParamInterface<FaultCase>
{
};

// Under each fault kind, the status read fails without calling its callback and a clock check
// returns nothing while keeping the record's Sped. The inquiry then matches no device, and the
// records file keeps its 512 bytes.
TEST_P(SimulatorFaults, EveryFailureIsNoValidAnswer)
{
    const SimulatedDevice d = Add("watch", 'E', 'E');
    ASSERT_TRUE(WriteDeviceMemory(dir.Path(), d, std::vector<HourSteps>{Hour(20, 9, 2)}));
    sim.InjectFault({GetParam().Kind, SimCommand::Any, 0, true, 8});
    DeviceState device;
    device.DeviceHandle = sim.OpenVolume('E');
    ASSERT_NE(device.DeviceHandle, InvalidDeviceHandle);
    DeviceSettingsRecord record;
    bool shown = false;
    EXPECT_FALSE(StatusRead(sim, device, record, 0, [&](const auto &) { shown = true; }));
    EXPECT_FALSE(shown);
    EXPECT_EQ(record.Sped, 4);
    ASSERT_FALSE(sim.Log().empty());
    EXPECT_EQ(sim.Log().back().Result, GetParam().Result);
    device.CurrentDrive = 'E';
    record.Sped = 8;
    EXPECT_FALSE(ClockCheck(sim, device, record, 0).has_value());
    EXPECT_EQ(record.Sped, 8); // a check without an answer keeps what the record held

    DeviceBlock r;
    EXPECT_EQ(sim.ReadRecord(device.DeviceHandle, r), GetParam().RecordResult);
    // A garbage answer still fills the block, so only the other kinds must leave it zero.
    if (GetParam().Kind != SimFaultKind::Garbage) {
        EXPECT_EQ(r, DeviceBlock{});
    }
    std::array<uint8_t, 64> inquiry{};
    sim.Inquiry('E', inquiry);
    EXPECT_FALSE(MatchInquiry(inquiry).has_value());
    if (GetParam().Kind == SimFaultKind::Timeout) {
        EXPECT_EQ(sim.WaitedSeconds(), 3u + 3u + 10u + 3u);
    }
    // The data stays on the device: nothing was taken over.
    EXPECT_EQ(std::filesystem::file_size(dir / "devices/watch.records"), 512u);
}

INSTANTIATE_TEST_SUITE_P(
    All, SimulatorFaults,
    ::testing::Values(FaultCase{"NoAnswer", SimFaultKind::NoAnswer, 0, EIO},
                      FaultCase{"CheckCondition", SimFaultKind::CheckCondition, -2, -2},
                      FaultCase{"ShortAnswer", SimFaultKind::ShortAnswer, 0, EIO},
                      FaultCase{"Garbage", SimFaultKind::Garbage, 0, 0},
                      FaultCase{"Timeout", SimFaultKind::Timeout, ETIMEDOUT, ETIMEDOUT},
                      FaultCase{"Vanish", SimFaultKind::Vanish, ENODEV, ENODEV}),
    [](const auto &tp) { return std::string(tp.param.Name); });

// The fault hits the third page read: pages 8 and 10 arrive, page 12 fails and the device stays
// gone. EndTransfer and reopening then fail, and the pages file keeps all 13 pages. After
// ClearFaults, page 12 still starts with hour 16.
TEST_F(SimulatorTest, DeviceVanishesMidTransfer)
{
    const SimulatedDevice d = Add("watch", 'E', 'A');
    std::vector<HourSteps> hours;
    for (int h = 0; h < 20; ++h)
        hours.push_back(Hour(20, h, 1));
    ASSERT_TRUE(WriteDeviceMemory(dir.Path(), d, hours));
    sim.InjectFault({SimFaultKind::Vanish, SimCommand::ReadPage, 2});
    const int handle = sim.OpenVolume('E');
    DeviceBlock page;
    EXPECT_EQ(sim.ReadPage(handle, 8, page), 0);
    EXPECT_EQ(sim.ReadPage(handle, 10, page), 0);
    EXPECT_EQ(sim.ReadPage(handle, 12, page), ENODEV);
    EXPECT_EQ(page, DeviceBlock{});
    EXPECT_EQ(sim.EndTransfer(handle), ENODEV);
    EXPECT_EQ(sim.OpenVolume('E'), InvalidDeviceHandle);
    EXPECT_EQ(std::filesystem::file_size(dir / "devices/watch.pages"), 13u * 512);
    sim.ClearFaults(); // plugged in again
    const int again = sim.OpenVolume('E');
    EXPECT_EQ(sim.ReadPage(again, 12, page), 0);
    EXPECT_EQ(page[3], 16);
}

// The fault lets one status read through and fails only the second, and the page read before them
// does not count. The third status answer carries the clock-check magic again.
TEST_F(SimulatorTest, OneTimeFaultHitsOnlyTheChosenCommand)
{
    Add("watch", 'E', 'A');
    sim.InjectFault({SimFaultKind::CheckCondition, SimCommand::ReadStatus, 1, false});
    const int handle = sim.OpenVolume('E');
    DeviceBlock b;
    EXPECT_EQ(sim.ReadPage(handle, 8, b), 0);
    EXPECT_EQ(sim.ReadStatus(handle, b, 0), 0);
    EXPECT_EQ(sim.ReadStatus(handle, b, 0), -2);
    EXPECT_EQ(sim.ReadStatus(handle, b, 0), 0);
    EXPECT_TRUE(HasClockCheckMagic(b));
}

// The drive letter is trimmed and upper-cased, an empty variant becomes A, and an unparsable
// offset and a fine tune of 300 both become 0. The name comes from the file name, and the junk key
// line does not stop the parse.
TEST_F(SimulatorTest, DeviceFileSurvivesGarbage)
{
    dir.Write("devices/odd.ini", "[device]\n drive = f \nvariant=\nclock_offset_s=12x\n"
                                 "fine_tune=300\nlast_set=yesterday\n\x01\xff=\n");
    const auto d = ReadSimulatedDevice(dir / "devices/odd.ini");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Name, "odd");
    EXPECT_EQ(d->Drive, 'F');
    EXPECT_EQ(d->Variant, 'A');
    EXPECT_EQ(d->ClockOffsetSeconds, 0);
    EXPECT_EQ(d->FineTune, 0);
    std::filesystem::create_directories(dir / "drives/F");
    const int handle = sim.OpenVolume('F');
    DeviceBlock b;
    EXPECT_EQ(sim.ReadStatus(handle, b, 0), 0); // an unreadable last_set is never set
    EXPECT_EQ(b[24], 0);
}

// Removing the drive folder makes the open handle fail with ENODEV and blocks new opens. Once the
// folder is back, the same handle reads the first record, day 20.
TEST_F(SimulatorTest, UnpluggingTheDriveEndsTheTransfer)
{
    const SimulatedDevice d = Add("watch", 'E', 'E');
    ASSERT_TRUE(WriteDeviceMemory(dir.Path(), d, std::vector<HourSteps>{Hour(20, 9, 2)}));
    const int handle = sim.OpenVolume('E');
    std::filesystem::remove_all(dir / "drives/E");
    DeviceBlock r;
    EXPECT_EQ(sim.ReadRecord(handle, r), ENODEV);
    EXPECT_EQ(r, DeviceBlock{});
    EXPECT_EQ(sim.OpenVolume('E'), InvalidDeviceHandle);
    std::filesystem::create_directories(dir / "drives/E");
    EXPECT_EQ(sim.ReadRecord(handle, r), 0);
    EXPECT_EQ(r[2], 20);
}

// The drift text reads -40 s over the two days since last set, and the suggestion 23 is fine tune
// 3 plus 20 s a day. The check copies the device's Sped and Disp but leaves Fahrenheit alone, and
// its command bytes 2 to 5 carry no challenge.
TEST_F(SimulatorTest, ClockCheckSendsNoChallengeAndLoadsItsFields)
{
    SimulatedDevice d = Add("watch", 'E', 'A');
    d.ClockOffsetSeconds = -40;
    d.LastSet = "2015-05-25 12:00:00";
    d.FineTune = 3;
    ASSERT_TRUE(WriteSimulatedDevice(dir.Path(), d));
    DeviceState device;
    device.CurrentDrive = 'E';
    device.VariantLetter = 'A';
    device.ManualFineTune = 0;
    device.DeviceHandle = sim.OpenVolume('E');
    DeviceSettingsRecord record;
    record.Sped = 8;
    record.Fahrenheit = 1;
    const auto result = ClockCheck(sim, device, record, 0);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->Comparison.DifferenceText, "      -40 sec /   2 days");
    EXPECT_EQ(record.TAdjSuggested, 3 + 20);
    EXPECT_EQ(record.TAdj, 23);
    EXPECT_EQ(record.Sped, 4);       // the device's, read back by the check
    EXPECT_EQ(record.Fahrenheit, 1); // untouched
    EXPECT_EQ(record.Disp, DefaultDisp);
    const ScsiCdb &cdb = sim.Log().back().Cdb;
    EXPECT_EQ(cdb[2] | cdb[3] | cdb[4] | cdb[5], 0);

    // Without a current drive the check fails, yet Sped is still reloaded to 4.
    device.CurrentDrive = 0;
    record.Sped = 8;
    EXPECT_FALSE(ClockCheck(sim, device, record, 0));
    EXPECT_EQ(record.Sped, 4);
}
