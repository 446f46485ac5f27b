/*
 * Drives LinuxScsiTransport through a function it calls with each SG_IO header; that function
 * records what it was given and answers with a chosen status or system error. The parameterized
 * suites check how each command fills the header and how status, host and driver codes become
 * result codes. The other tests cover buffer clearing, short answers, open failures, the write
 * payload, unlock and one real ioctl on /dev/null.
 */
#include "platform/linux/LinuxScsiTransport.h"
#include "platform/Clock.h"
#include "support/ProgramStateGuard.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/ioctl.h>
#include <vector>

namespace
{

// What reached the system call.
struct Seen {
    // Only the header's plain fields are checked afterwards; the bytes its pointers reach are
    // copied into Cdb and DataOut while the call runs.
    sg_io_hdr_t Header{};
    std::vector<uint8_t> Cdb;
    std::vector<uint8_t> DataOut;
    int Fd = -1;
};

// A negative CallResult makes the call fail with Errno. Otherwise Status, Host and Driver go into
// the header's status fields, Fill into every incoming byte, and Resid into resid.
struct Reply {
    int CallResult = 0;
    int Errno = 0;
    unsigned char Status = 0;
    unsigned short Host = 0;
    unsigned short Driver = 0;
    uint8_t Fill = 0x5A;
    int Resid = 0;
};

// The resolver maps E to /dev/null and any other letter to an empty path. seen is captured by
// reference, so it must outlive the returned transport; reply is captured by copy.
LinuxScsiTransport Make(std::vector<Seen> &seen, const Reply &reply)
{
    return LinuxScsiTransport(
        [](char letter) { return letter == 'E' ? std::string("/dev/null") : std::string(); },
        [&seen, reply](int fd, sg_io_hdr_t &h) {
            Seen s;
            s.Header = h;
            s.Fd = fd;
            s.Cdb.assign(h.cmdp, h.cmdp + h.cmd_len);
            // Outgoing data is copied during the call, while dxferp still points at the bytes
            // being sent.
            if (h.dxfer_direction == SG_DXFER_TO_DEV)
                s.DataOut.assign(static_cast<uint8_t *>(h.dxferp),
                                 static_cast<uint8_t *>(h.dxferp) + h.dxfer_len);
            seen.push_back(s);
            // A failed call sets errno and returns before touching the incoming buffer or the
            // status fields.
            if (reply.CallResult < 0) {
                errno = reply.Errno;
                return -1;
            }
            if (h.dxfer_direction == SG_DXFER_FROM_DEV)
                std::memset(h.dxferp, reply.Fill, h.dxfer_len);
            h.status = reply.Status;
            h.host_status = reply.Host;
            h.driver_status = reply.Driver;
            h.resid = reply.Resid;
            return 0;
        });
}

struct RequestCase {
    const char *Name;
    std::function<int(ScsiTransport &, int, DeviceBlock &)> Run;
    std::vector<uint8_t> Cdb;
    int Direction;
    unsigned Length;
    unsigned TimeoutMs;
};

class SgIoRequests : public ::testing::TestWithParam<RequestCase>
{
protected:
    // The clock is installed program-wide so that ReadStatus picks up this tick, which appears in
    // bytes 6 to 9 of the expected command, low byte first.
    void SetUp() override
    {
        clock.Tick = 0x01020304;
        Clock::Install(&clock);
    }
    ProgramStateGuard guard;
    FakeClock clock;
};

} // namespace

TEST_P(SgIoRequests, HeaderCarriesTheCommand)
{
    std::vector<Seen> seen;
    LinuxScsiTransport t = Make(seen, {});
    const int fd = t.OpenVolume('E');
    ASSERT_GE(fd, 0);
    DeviceBlock buffer{};
    EXPECT_EQ(GetParam().Run(t, fd, buffer), 0);
    t.CloseHandle(fd);
    // Opening and closing do not reach the answering function, so the single recorded call is the
    // command itself.
    ASSERT_EQ(seen.size(), 1u);
    const sg_io_hdr_t &h = seen[0].Header;
    EXPECT_GE(seen[0].Fd, 0);
    EXPECT_EQ(h.interface_id, 'S');
    EXPECT_EQ(h.cmd_len, 16);
    // Every command is sent as 16 bytes, so the table's shorter byte lists are padded with zeros
    // before comparing.
    std::vector<uint8_t> cdb = GetParam().Cdb;
    cdb.resize(16, 0);
    EXPECT_EQ(seen[0].Cdb, cdb);
    EXPECT_EQ(h.dxfer_direction, GetParam().Direction);
    EXPECT_EQ(h.dxfer_len, GetParam().Length);
    EXPECT_EQ(h.dxferp == nullptr, GetParam().Length == 0);
    EXPECT_EQ(h.timeout, GetParam().TimeoutMs);
    EXPECT_EQ(h.mx_sb_len, 32);
    EXPECT_NE(h.sbp, nullptr);
    EXPECT_EQ(h.flags, 0u);
}

// ReadStatus(0xCAFEF00D) puts the argument in bytes 2 to 5 as 0D F0 FE CA and the tick in bytes 6
// to 9. ReadPage(300) keeps only the low byte, 300 - 256 = 44. ReadRecord alone waits 10000 ms.
INSTANTIATE_TEST_SUITE_P(
    All, SgIoRequests,
    ::testing::Values(
        RequestCase{"Inquiry",
                    [](ScsiTransport &x, int, DeviceBlock &b) { return x.Inquiry('E', b); },
                    {0x12, 0, 0, 0, 36},
                    SG_DXFER_FROM_DEV,
                    44,
                    3000},
        RequestCase{"ReadStatus",
                    [](ScsiTransport &x, int fd, DeviceBlock &b) {
                        return x.ReadStatus(fd, b, 0xCAFEF00D);
                    },
                    {0xFE, 0, 0x0D, 0xF0, 0xFE, 0xCA, 0x04, 0x03, 0x02, 0x01},
                    SG_DXFER_FROM_DEV,
                    256,
                    3000},
        RequestCase{"WriteBlock",
                    [](ScsiTransport &x, int fd, DeviceBlock &b) { return x.WriteBlock(fd, b); },
                    {0xFE, 1},
                    SG_DXFER_TO_DEV,
                    256,
                    3000},
        RequestCase{"ReadPage",
                    [](ScsiTransport &x, int fd, DeviceBlock &b) { return x.ReadPage(fd, 300, b); },
                    {0xFE, 2, 0, 0, 44},
                    SG_DXFER_FROM_DEV,
                    512,
                    3000},
        RequestCase{"EndTransfer",
                    [](ScsiTransport &x, int fd, DeviceBlock &) { return x.EndTransfer(fd); },
                    {0xFE, 3},
                    SG_DXFER_NONE,
                    0,
                    3000},
        RequestCase{"ReadRecord",
                    [](ScsiTransport &x, int fd, DeviceBlock &b) { return x.ReadRecord(fd, b); },
                    {0xFE, 4},
                    SG_DXFER_FROM_DEV,
                    512,
                    10000}),
    [](const auto &tp) { return std::string(tp.param.Name); });

namespace
{

struct ResultCase {
    const char *Name;
    Reply Answer;
    int Expected;
};

class SgIoResults : public ::testing::TestWithParam<ResultCase>
{
};

} // namespace

TEST_P(SgIoResults, MappedToTransportCodes)
{
    std::vector<Seen> seen;
    LinuxScsiTransport t = Make(seen, GetParam().Answer);
    const int fd = t.OpenDevicePath("/dev/null");
    ASSERT_GE(fd, 0);
    DeviceBlock buffer;
    EXPECT_EQ(t.ReadRecord(fd, buffer), GetParam().Expected);
    t.CloseHandle(fd);
}

// Rows give call result, errno, SCSI status, host status and driver status. A SCSI status s yields
// -s, and the host and driver codes shown yield ETIMEDOUT, ENODEV or EIO. Driver code 0x04 turns a
// check condition into EIO, while driver code 0x08 keeps -2. A failed call returns its errno.
INSTANTIATE_TEST_SUITE_P(
    All, SgIoResults,
    ::testing::Values(ResultCase{"Good", {0, 0, 0x00, 0, 0}, 0},
                      ResultCase{"CheckConditionWithSense", {0, 0, 0x02, 0, 0x08}, -2},
                      ResultCase{"Busy", {0, 0, 0x08, 0, 0}, -8},
                      ResultCase{"HostTimeout", {0, 0, 0, 0x03, 0}, ETIMEDOUT},
                      ResultCase{"DriverTimeout", {0, 0, 0, 0, 0x06}, ETIMEDOUT},
                      ResultCase{"NoConnect", {0, 0, 0, 0x01, 0}, ENODEV},
                      ResultCase{"HostError", {0, 0, 0, 0x07, 0}, EIO},
                      ResultCase{"DriverError", {0, 0, 0x02, 0, 0x04}, EIO},
                      ResultCase{"CallFailsPermission", {-1, EPERM}, EPERM},
                      ResultCase{"CallFailsGone", {-1, ENODEV}, ENODEV}),
    [](const auto &tp) { return std::string(tp.param.Name); });

TEST(LinuxScsiTransport, FailedCallLeavesTheClearedBuffer)
{
    std::vector<Seen> seen;
    LinuxScsiTransport t = Make(seen, {-1, EIO});
    const int fd = t.OpenDevicePath("/dev/null");
    DeviceBlock buffer;
    // The 0x33 fill can only disappear if the transport zeroes the buffer before the call, because
    // the failed call writes nothing.
    buffer.fill(0x33);
    t.ReadStatus(fd, buffer, 0);
    EXPECT_EQ(buffer, DeviceBlock{});
    t.CloseHandle(fd);
}

// A page or record the device answered short of its 512 bytes is not read; an inquiry
// answer is shorter than the room offered for it and still counts.
TEST(LinuxScsiTransport, ShortAnswerOfAPageOrRecordIsNotRead)
{
    std::vector<Seen> seen;
    Reply reply;
    // A resid of 200 reports 200 bytes not transferred. The inquiry still returns 0 and byte 8
    // carries the fill, while ReadPage and ReadRecord return EIO and leave the block zeroed.
    reply.Resid = 200;
    LinuxScsiTransport t = Make(seen, reply);
    std::array<uint8_t, 64> inquiry{};
    EXPECT_EQ(t.Inquiry('E', inquiry), 0);
    EXPECT_EQ(inquiry[8], 0x5A);
    const int fd = t.OpenDevicePath("/dev/null");
    DeviceBlock block;
    EXPECT_EQ(t.ReadPage(fd, 8, block), EIO);
    EXPECT_EQ(block, DeviceBlock{});
    block.fill(0x33);
    EXPECT_EQ(t.ReadRecord(fd, block), EIO);
    EXPECT_EQ(block, DeviceBlock{});
    t.CloseHandle(fd);
}

TEST(LinuxScsiTransport, OpeningFailsWithoutNode)
{
    std::vector<Seen> seen;
    LinuxScsiTransport t = Make(seen, {});
    std::array<uint8_t, 64> buffer{};
    // Only E is mapped, so F gets an empty path; the missing path fails to open as well. The empty
    // seen shows that no command was ever sent.
    EXPECT_EQ(t.Inquiry('F', buffer), TransportOpenFailed);
    EXPECT_EQ(t.Inquiry(std::string("/nonexistent/sdq"), buffer), TransportOpenFailed);
    EXPECT_TRUE(seen.empty());
}

TEST(LinuxScsiTransport, WriteBlockSendsTheFirstHalf)
{
    std::vector<Seen> seen;
    LinuxScsiTransport t = Make(seen, {});
    const int fd = t.OpenDevicePath("/dev/null");
    DeviceBlock block;
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<uint8_t>(i);
    EXPECT_EQ(t.WriteBlock(fd, block), 0);
    t.CloseHandle(fd);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].DataOut, std::vector<uint8_t>(block.begin(), block.begin() + 256));
}

TEST(LinuxScsiTransport, UnlockIsASuccessfulNoOp)
{
    std::vector<Seen> seen;
    LinuxScsiTransport t = Make(seen, {-1, EIO});
    // Returns 0 without any call, although every call through this transport would fail with EIO.
    EXPECT_EQ(t.UnlockVolume(3), 0);
    EXPECT_TRUE(seen.empty());
}

TEST(LinuxScsiTransport, RealIoctlOnANonScsiNodeFails)
{
    // /dev/null knows no SG_IO: the system error comes back as a positive code.
    LinuxScsiTransport t([](char) { return std::string("/dev/null"); },
                         [](int fd, sg_io_hdr_t &h) { return ::ioctl(fd, SG_IO, &h); });
    std::array<uint8_t, 64> buffer{};
    EXPECT_GT(t.Inquiry('E', buffer), 0);
}
