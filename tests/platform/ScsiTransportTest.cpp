/*
 * Exercises the ScsiTransport base through RecordingTransport. RecordingTransport overrides only
 * opening, closing, the pass-through, a single unlock attempt and the pause, so what the tests see
 * is the base's own logic. That covers command layout, zero-length requests, how system errors and
 * SCSI statuses become result codes, unlock retries, the object returned when no platform is
 * installed, and the result texts.
 */
#include "platform/ScsiTransport.h"
#include "platform/Clock.h"
#include "support/ProgramStateGuard.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

namespace
{

// Records what reaches the pass-through and answers with a fixed status and data.
class RecordingTransport : public ScsiTransport
{
public:
    struct Sent {
        int Handle;
        PassThroughRequest Request;
        std::vector<uint8_t> DataOut;
    };
    // Only letter E opens, as handle 7, and only /dev/sdz by path, as handle 8; anything else
    // gives InvalidDeviceHandle.
    int OpenVolume(char letter) override
    {
        OpenedLetters.push_back(letter);
        return letter == 'E' ? 7 : InvalidDeviceHandle;
    }
    int OpenDevicePath(const std::string &path) override
    {
        return path == "/dev/sdz" ? 8 : InvalidDeviceHandle;
    }
    void CloseHandle(int handle) override { Closed.push_back(handle); }

    std::vector<Sent> Log;
    std::vector<char> OpenedLetters;
    std::vector<int> Closed;
    // Nonzero makes Execute return it as a system error; otherwise Status is reported as the SCSI
    // status. UnlockFailures counts how many unlock attempts still answer EBUSY.
    int SystemError = 0;
    uint8_t Status = 0;
    uint8_t Fill = 0xAB;
    int UnlockFailures = 0;
    int Pauses = 0;

protected:
    int Execute(int handle, PassThroughRequest &request) override
    {
        // The request is copied before any data is filled in, so Log shows it as sent. Outgoing
        // bytes are copied separately because the request holds only a pointer to them.
        Sent s{handle, request, {}};
        if (request.Direction == ScsiDirection::DataOut)
            s.DataOut.assign(request.DataBuffer, request.DataBuffer + request.DataTransferLength);
        Log.push_back(s);
        // Returns before filling data or status, so the buffer keeps whatever the base put there.
        if (SystemError)
            return SystemError;
        if (request.Direction == ScsiDirection::DataIn)
            for (uint32_t i = 0; i < request.DataTransferLength; ++i)
                request.DataBuffer[i] = Fill;
        request.ScsiStatus = Status;
        return 0;
    }
    // Post-decrement: with UnlockFailures at 2 the attempts answer EBUSY, EBUSY, then 0.
    int UnlockOnce(int) override { return UnlockFailures-- > 0 ? EBUSY : 0; }
    void Pause(uint32_t milliseconds) override
    {
        // Every pause between unlock attempts must be 200 ms.
        EXPECT_EQ(milliseconds, 200u);
        ++Pauses;
    }
};

ScsiCdb Cdb(std::initializer_list<std::pair<int, uint8_t>> bytes)
{
    // Positions not listed stay zero.
    ScsiCdb cdb{};
    for (auto [at, value] : bytes)
        cdb[at] = value;
    return cdb;
}

struct CommandCase {
    const char *Name;
    std::function<int(ScsiTransport &, DeviceBlock &)> Run;
    ScsiCdb ExpectedCdb;
    ScsiDirection Direction;
    uint32_t Length;
    uint32_t Timeout;
};

class TransportCommands : public ::testing::TestWithParam<CommandCase>
{
protected:
    void SetUp() override
    {
        // This tick goes into bytes 6 to 9 of the ReadStatus command, low byte first, as 44 33 22
        // 11.
        clock.Tick = 0x11223344;
        Clock::Install(&clock);
    }
    ProgramStateGuard guard;
    FakeClock clock;
};

} // namespace

TEST_P(TransportCommands, BuildsTheRequestOfTheTable)
{
    RecordingTransport t;
    DeviceBlock buffer;
    // 0x55 marks bytes never touched. Fill writes 0xAB only over the transferred length, so zeros
    // past that length show the base cleared the whole block first.
    buffer.fill(0x55);
    const int result = GetParam().Run(t, buffer);
    EXPECT_EQ(result, 0);
    ASSERT_EQ(t.Log.size(), 1u);
    const auto &r = t.Log[0].Request;
    EXPECT_EQ(r.Cdb, GetParam().ExpectedCdb);
    EXPECT_EQ(r.CdbLength, 16);
    EXPECT_EQ(r.Direction, GetParam().Direction);
    EXPECT_EQ(r.DataTransferLength, GetParam().Length);
    EXPECT_EQ(r.TimeOutValue, GetParam().Timeout);
    EXPECT_EQ(r.SenseInfoLength, 32u);
    EXPECT_EQ(r.DataBuffer == nullptr, GetParam().Length == 0);
    if (GetParam().Direction == ScsiDirection::DataIn && GetParam().Length >= 256) {
        // Read commands clear the buffer: the part not transferred stays zero.
        for (uint32_t i = GetParam().Length; i < 512; ++i)
            ASSERT_EQ(buffer[i], 0) << i;
    }
}

// ReadStatus(0xA1B2C3D4) puts the argument in bytes 2 to 5 as D4 C3 B2 A1. ReadPage keeps only the
// low byte of the page, so 0x10E sends 0x0E. Inquiry asks for 36 bytes with 44 offered, by letter
// or by path. ReadRecord alone gets timeout 10.
INSTANTIATE_TEST_SUITE_P(
    All, TransportCommands,
    ::testing::Values(
        CommandCase{"ReadStatus",
                    [](ScsiTransport &x, DeviceBlock &b) { return x.ReadStatus(3, b, 0xA1B2C3D4); },
                    Cdb({{0, 0xFE},
                         {1, 0},
                         {2, 0xD4},
                         {3, 0xC3},
                         {4, 0xB2},
                         {5, 0xA1},
                         {6, 0x44},
                         {7, 0x33},
                         {8, 0x22},
                         {9, 0x11}}),
                    ScsiDirection::DataIn, 256, 3},
        CommandCase{"WriteBlock",
                    [](ScsiTransport &x, DeviceBlock &b) { return x.WriteBlock(3, b); },
                    Cdb({{0, 0xFE}, {1, 1}}), ScsiDirection::DataOut, 256, 3},
        CommandCase{"ReadPage",
                    [](ScsiTransport &x, DeviceBlock &b) { return x.ReadPage(3, 96, b); },
                    Cdb({{0, 0xFE}, {1, 2}, {4, 96}}), ScsiDirection::DataIn, 512, 3},
        CommandCase{"ReadPageLowByte",
                    [](ScsiTransport &x, DeviceBlock &b) { return x.ReadPage(3, 0x10E, b); },
                    Cdb({{0, 0xFE}, {1, 2}, {4, 0x0E}}), ScsiDirection::DataIn, 512, 3},
        CommandCase{"EndTransfer", [](ScsiTransport &x, DeviceBlock &) { return x.EndTransfer(3); },
                    Cdb({{0, 0xFE}, {1, 3}}), ScsiDirection::Unspecified, 0, 3},
        CommandCase{"ReadRecord",
                    [](ScsiTransport &x, DeviceBlock &b) { return x.ReadRecord(3, b); },
                    Cdb({{0, 0xFE}, {1, 4}}), ScsiDirection::DataIn, 512, 10},
        CommandCase{"InquiryByLetter",
                    [](ScsiTransport &x, DeviceBlock &b) { return x.Inquiry('E', b); },
                    Cdb({{0, 0x12}, {4, 36}}), ScsiDirection::DataIn, 44, 3},
        CommandCase{
            "InquiryByPath",
            [](ScsiTransport &x, DeviceBlock &b) { return x.Inquiry(std::string("/dev/sdz"), b); },
            Cdb({{0, 0x12}, {4, 36}}), ScsiDirection::DataIn, 44, 3}),
    [](const auto &tp) { return std::string(tp.param.Name); });

TEST(ScsiTransport, WriteBlockSendsOnlyTheFirstHalf)
{
    RecordingTransport t;
    DeviceBlock block;
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<uint8_t>(i * 7);
    t.WriteBlock(3, block);
    ASSERT_EQ(t.Log.size(), 1u);
    ASSERT_EQ(t.Log[0].DataOut.size(), 256u);
    EXPECT_TRUE(std::equal(t.Log[0].DataOut.begin(), t.Log[0].DataOut.end(), block.begin()));
}

TEST(ScsiTransport, ZeroLengthGoesOutUnspecifiedWhateverTheCaller)
{
    RecordingTransport t;
    uint8_t byte = 0;
    // The caller asks for DataIn with a real pointer but zero bytes; the base still sends no
    // direction and no buffer.
    t.PassThrough(3, VendorCdb(SubEndTransfer), ScsiDirection::DataIn, &byte, 0, 3);
    ASSERT_EQ(t.Log.size(), 1u);
    EXPECT_EQ(t.Log[0].Request.Direction, ScsiDirection::Unspecified);
    EXPECT_EQ(t.Log[0].Request.DataBuffer, nullptr);
}

namespace
{

struct ResultCase {
    const char *Name;
    int SystemError;
    uint8_t Status;
    char Letter;
    int Expected;
};

class TransportResults : public ::testing::TestWithParam<ResultCase>
{
};

} // namespace

TEST_P(TransportResults, ResultCodes)
{
    RecordingTransport t;
    t.SystemError = GetParam().SystemError;
    t.Status = GetParam().Status;
    std::array<uint8_t, 128> buffer{};
    // 0 means good, a system error comes back as it is, and a bad SCSI status comes back negated,
    // so 0x02 gives -2 and 0x08 gives -8.
    EXPECT_EQ(t.Inquiry(GetParam().Letter, buffer), GetParam().Expected);
    // The letter form always closes what it opened.
    if (GetParam().Expected != TransportOpenFailed)
        EXPECT_EQ(t.Closed, std::vector<int>{7});
    else
        EXPECT_TRUE(t.Closed.empty());
}

// OpenFails uses letter F, which RecordingTransport refuses, and expects -1, the value the test's
// branch takes as TransportOpenFailed, so nothing may be closed.
INSTANTIATE_TEST_SUITE_P(All, TransportResults,
                         ::testing::Values(ResultCase{"Good", 0, 0x00, 'E', 0},
                                           ResultCase{"CheckCondition", 0, 0x02, 'E', -2},
                                           ResultCase{"Busy", 0, 0x08, 'E', -8},
                                           ResultCase{"SystemError", EIO, 0x00, 'E', EIO},
                                           ResultCase{"OpenFails", 0, 0x00, 'F', -1}),
                         [](const auto &tp) { return std::string(tp.param.Name); });

TEST(ScsiTransport, FailedInquiryLeavesClearedBuffer)
{
    RecordingTransport t;
    t.SystemError = EIO;
    std::array<uint8_t, 128> buffer;
    buffer.fill(0x77);
    t.Inquiry('E', buffer);
    // Inquiry offers 44 bytes, and the base clears exactly those even though the send fails.
    for (int i = 0; i < 44; ++i)
        EXPECT_EQ(buffer[i], 0);
    EXPECT_EQ(buffer[44], 0x77); // only the 44 bytes offered are touched
}

TEST(ScsiTransport, UnlockRetriesThreeTimesWithPauses)
{
    RecordingTransport t;
    t.UnlockFailures = 2;
    // Two EBUSY answers and then success make three attempts, with a pause after each failing one.
    EXPECT_EQ(t.UnlockVolume(7), 0);
    EXPECT_EQ(t.Pauses, 2);
    RecordingTransport never;
    never.UnlockFailures = 10;
    // All three attempts answer EBUSY, and that error comes back. Each attempt, the third
    // included, is followed by a pause.
    EXPECT_EQ(never.UnlockVolume(7), EBUSY);
    EXPECT_EQ(never.Pauses, 3); // also after the third attempt
}

TEST(ScsiTransport, WithoutInstalledPlatformNothingOpens)
{
    // With nothing installed, Current still returns an object: opening fails, and a command on any
    // handle returns a positive error.
    ScsiTransport::Install(nullptr);
    std::array<uint8_t, 64> buffer{};
    EXPECT_EQ(ScsiTransport::Current().Inquiry('E', buffer), TransportOpenFailed);
    DeviceBlock block{};
    EXPECT_GT(ScsiTransport::Current().ReadStatus(5, block, 0), 0);
}

TEST(ScsiTransport, ResultTextsSayWhatHappened)
{
    // SCSI statuses arrive as negative results. Statuses 2 and 8 get their names, and any other
    // status, such as 0x18 = 24, only its number. System errors use the system's message text.
    const std::pair<int, std::string> cases[] = {
        {0, "done"},
        {TransportOpenFailed, "the device could not be opened"},
        {EPERM, "Operation not permitted"},
        {-int{ScsiStatusCheckCondition},
         "the device answered with SCSI status 2 (CHECK CONDITION)"},
        {-int{ScsiStatusBusy}, "the device answered with SCSI status 8 (BUSY)"},
        {-0x18, "the device answered with SCSI status 24"},
    };
    for (const auto &[result, text] : cases)
        EXPECT_EQ(TransportResultText(result), text) << result;
}
