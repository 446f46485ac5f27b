/*
 * Runs StatusRead and the clock-check helpers against CannedTransport, whose Execute copies the
 * fixture's Answer block into the request buffer and keeps the last CDB, so each test shapes the
 * device's answer byte by byte. The fixture pins the clock to UTC with a known time and tick, and
 * gives the device an open handle on drive E. It also fills in the answer's magic text, watch
 * time, last-set time and fine-tune byte. Tests then check what lands in DeviceSettingsRecord,
 * what the clock-message callback receives and which CDB was sent.
 */
#include "device/StatusRead.h"
#include "device/CommandBlock.h"
#include "platform/Clock.h"
#include "state/SettingsValues.h"
#include "support/ProgramStateGuard.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

// Answers every status read with a fixed block and remembers the CDB.
class CannedTransport : public ScsiTransport
{
public:
    // Opening always fails here: the tests set DeviceHandle themselves, and Execute is the part
    // that answers.
    int OpenVolume(char) override { return InvalidDeviceHandle; }
    int OpenDevicePath(const std::string &) override { return InvalidDeviceHandle; }
    void CloseHandle(int) override {}
    DeviceBlock Answer{};
    ScsiCdb LastCdb{};
    int Calls = 0;

protected:
    int Execute(int, PassThroughRequest &request) override
    {
        ++Calls;
        LastCdb = request.Cdb;
        std::memcpy(request.DataBuffer, Answer.data(), request.DataTransferLength);
        return 0;
    }
};

class StatusReadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // UTC makes the watch and update times in the clock message come out exactly as in the
        // expected text of the catalogue test.
        setenv("TZ", "UTC", 1);
        tzset();
        clock.Time = 1432728000; // 2015-05-27 12:00:00
        clock.Tick = 123456;
        Clock::Install(&clock);
        device.DeviceHandle = 5;
        device.CurrentDrive = 'E';
        device.VariantLetter = 'A';
        device.ManualFineTune = 0;
        std::memcpy(transport.Answer.data(), "PasuWatch Q7A V1", 16);
        // Year after 2000, month, day, hour, minute, second: the watch time shows as 2015-05-27
        // 12:00:30 and the last set time as 2015-05-17 12:00:00, a 30-second drift over 10 days.
        const uint8_t watch[] = {15, 5, 27, 12, 0, 30};
        const uint8_t set[] = {15, 5, 17, 12, 0, 0};
        std::memcpy(transport.Answer.data() + 16, watch, 6);
        std::memcpy(transport.Answer.data() + 24, set, 6);
        // Fine-tune value held by the device; it is kept only in manual mode, otherwise the
        // suggested value 2 replaces it.
        transport.Answer[31] = 5;
    }
    ProgramStateGuard guard;
    FakeClock clock;
    CannedTransport transport;
    DeviceState device;
    DeviceSettingsRecord record;
};

} // namespace

TEST_F(StatusReadTest, LoadsRecordAndSuggestsFineTune)
{
    DeviceBlock &a = transport.Answer;
    a[30] = 0x12;
    a[32] = 6;
    // A first display value of 200 comes back as 10 (as 11 does in the clock-check test), while
    // the other nine are taken as they are.
    const uint8_t disp[] = {200, 0, 1, 2, 3, 4, 5, 6, 7, 10};
    std::memcpy(a.data() + 33, disp, 10);
    a[45] = 0xED;
    a[46] = 7;
    a[47] = 22;
    std::memcpy(a.data() + 48, "Walk on", 7);
    a[112] = 0x18;
    a[151] = 0x81;
    a[160] = 0xC1; // alarm bits are not read back
    const uint8_t sleep[] = {23, 15, 6, 30, 7, 45};
    std::memcpy(a.data() + 161, sleep, 6);
    a[175] = 1;
    a[176] = 2;
    a[193] = 0x40;
    // Set beforehand to show that the read clears the alarm fields rather than leaving them.
    record.AlarmOn = 1;
    record.AlarmHour = 6;

    std::u16string shown;
    int shownCount = 0;
    EXPECT_TRUE(StatusRead(transport, device, record, 0, [&](const std::u16string &text) {
        shown = text;
        ++shownCount;
    }));
    EXPECT_EQ(shownCount, 1);
    EXPECT_EQ(record.TAdjSuggested, 2);
    EXPECT_EQ(record.TAdj, 2);
    EXPECT_EQ(record.HMod, 1);
    EXPECT_EQ(record.Sped, 6);
    EXPECT_EQ(record.Disp, (std::array<int, 10>{10, 0, 1, 2, 3, 4, 5, 6, 7, 10}));
    EXPECT_EQ(record.LedPowerControl, 1);
    EXPECT_EQ(record.LedPowerFromHour, 7);
    EXPECT_EQ(record.LedPowerToHour, 22);
    EXPECT_EQ(record.Message(), "Walk on");
    EXPECT_EQ(record.UPic[0], 0x18);
    EXPECT_EQ(record.UPic[39], 0x81);
    EXPECT_EQ(record.SleepMonitorOn, 1);
    EXPECT_EQ(record.SleepStartHour, 23);
    EXPECT_EQ(record.SleepStartMinute, 15);
    EXPECT_EQ(record.SleepStopHour, 6);
    EXPECT_EQ(record.SleepStopMinute, 30);
    EXPECT_EQ(record.AlarmOn, 0);
    EXPECT_EQ(record.AlarmHour, 0);
    EXPECT_EQ(record.AlarmMinute, 0);
    EXPECT_EQ(record.Fahrenheit, 1);
    EXPECT_EQ(record.EchoFlag0, 0);
    EXPECT_EQ(record.EchoFlag1, 1);
    EXPECT_EQ(record.SmartDisplay, 1);
    EXPECT_TRUE(device.DeviceSeen);

    // The challenge is the tick count combined with the shared key; the tick follows.
    uint32_t challenge = 0, tick = 0;
    for (int i = 0; i < 4; ++i) {
        // Both fields are little-endian: tick 123456 (0x0001E240) is sent as 0x40, 0xE2, 0x01,
        // 0x00 in bytes 6 to 9.
        challenge |= uint32_t(transport.LastCdb[2 + i]) << (8 * i);
        tick |= uint32_t(transport.LastCdb[6 + i]) << (8 * i);
    }
    EXPECT_EQ(challenge, 123456u ^ StatusChallengeKey);
    EXPECT_EQ(tick, 123456u);
}

TEST_F(StatusReadTest, ManualModeKeepsDeviceFineTune)
{
    device.ManualFineTune = 1;
    EXPECT_TRUE(StatusRead(transport, device, record, 0, nullptr));
    EXPECT_EQ(record.TAdj, 5);
    EXPECT_EQ(record.TAdjSuggested, 2);
}

TEST_F(StatusReadTest, UnterminatedMessageIsCutAt36)
{
    // 37 bytes with no terminator: only the first 36 are kept, and UStr[36] is set to 0.
    std::memset(transport.Answer.data() + 48, 'Z', 37);
    EXPECT_TRUE(StatusRead(transport, device, record, 0, nullptr));
    EXPECT_EQ(record.Message(), std::string(36, 'Z'));
    EXPECT_EQ(record.UStr[36], 0);
}

TEST_F(StatusReadTest, NoMagicLeavesResetRecord)
{
    // Changing byte 0 breaks the status magic. StatusRead returns false without calling the
    // callback, and the record stays as reset, with Sped back at 4 and the alarm off.
    transport.Answer[0] = 'p';
    record.Sped = 8;
    record.AlarmOn = 1;
    record.Fahrenheit = 1;
    bool shown = false;
    EXPECT_FALSE(StatusRead(transport, device, record, 0, [&](const auto &) { shown = true; }));
    EXPECT_FALSE(shown);
    EXPECT_EQ(record.Sped, 4);
    EXPECT_EQ(record.AlarmOn, 0);
    EXPECT_EQ(record.Fahrenheit, 1); // only the status read itself changes it
    EXPECT_FALSE(device.DeviceSeen);
}

TEST_F(StatusReadTest, InvalidHandleSendsNothing)
{
    device.DeviceHandle = InvalidDeviceHandle;
    // With no handle nothing is sent, yet the record is still reset.
    EXPECT_FALSE(StatusRead(transport, device, record, 0, nullptr));
    EXPECT_EQ(transport.Calls, 0);
    EXPECT_EQ(record.Sped, 4);
}

TEST_F(StatusReadTest, ClockCheckLoadsOnlyItsFields)
{
    DeviceBlock a = transport.Answer;
    a[30] = 0x12;
    a[32] = 8;
    a[33] = 11;
    std::memset(a.data() + 48, 'Q', 40);
    std::memset(a.data() + 112, 0x01, 40);
    a[175] = 1;
    EXPECT_TRUE(HasClockCheckMagic(a));
    ResetBeforeClockCheck(record);
    // Called without any transport. The load sets HMod, Sped, Disp, the message and UPic[0..38],
    // but leaves UPic[39] at 0 even though byte 151 holds 0x01 here, and it leaves Fahrenheit at
    // 0.
    LoadClockCheckAnswer(a, record);
    EXPECT_EQ(record.HMod, 1);
    EXPECT_EQ(record.Sped, 8);
    EXPECT_EQ(record.Disp[0], 10);
    EXPECT_EQ(record.Message(), std::string(36, 'Q'));
    EXPECT_EQ(record.UPic[38], 0x01);
    EXPECT_EQ(record.UPic[39], 0x00);
    EXPECT_EQ(record.Fahrenheit, 0);
    // Byte 9 belongs only to the clock-check magic; the status magic still matches.
    a[9] = '_';
    EXPECT_FALSE(HasClockCheckMagic(a));
    EXPECT_TRUE(HasStatusMagic(a));
}

TEST_F(StatusReadTest, ClockMessageFromTheCatalogueInTheGivenLanguage)
{
    std::u16string shown;
    EXPECT_TRUE(StatusRead(transport, device, record, 0,
                           [&](const std::u16string &text) { shown = text; }));
    EXPECT_EQ(shown, u"Driver E:\nModel:\tQ7A\n\nLast Update:\t2015-05-17 12:00:00\t\n\n"
                     u"Current Time:\t2015-05-27 12:00:00\nWatch Time:\t2015-05-27 12:00:30\n\n"
                     u"Difference:\t       30 sec /  10 days");
    std::u16string german;
    // Language 3 gives other text, yet with the same times filled in and no % placeholder left.
    EXPECT_TRUE(StatusRead(transport, device, record, 3,
                           [&](const std::u16string &text) { german = text; }));
    EXPECT_NE(german, shown);
    EXPECT_NE(german.find(u"2015-05-27 12:00:30"), std::u16string::npos);
    EXPECT_EQ(german.find(u'%'), std::u16string::npos);
}
