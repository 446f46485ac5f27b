// The wrappers of the Bulk-Only Transport, byte for byte.
#include "gadget/BulkOnly.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// A READ(10) of one block, 512 bytes to the host, tag 0x11223344.
std::vector<uint8_t> ReadCbw()
{
    std::vector<uint8_t> b = {0x55, 0x53, 0x42, 0x43, 0x44, 0x33, 0x22, 0x11, 0x00, 0x02, 0x00,
                              0x00, 0x80, 0x00, 0x0A, 0x28, 0x00, 0x00, 0x00, 0x00, 0x07, 0x00,
                              0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    return b;
}

} // namespace

// Checks the fields taken from the sample wrapper, including the CDB bytes copied at their
// offsets.
TEST(BulkOnly, ParsesACommandBlockWrapper)
{
    const auto cbw = ParseCommandBlockWrapper(ReadCbw());
    ASSERT_TRUE(cbw);
    EXPECT_EQ(cbw->Tag, 0x11223344u);
    EXPECT_EQ(cbw->DataLength, 512u);
    EXPECT_TRUE(cbw->DataIn);
    EXPECT_EQ(cbw->CdbLength, 10);
    EXPECT_EQ(cbw->Cdb[0], 0x28);
    EXPECT_EQ(cbw->Cdb[5], 0x07);
    EXPECT_EQ(cbw->Cdb[8], 0x01);
}

TEST(BulkOnly, RefusesWhatIsNoWrapper)
{
    // Each copy spoils one thing the parser checks: the signature, a command length of zero, a
    // command length of 17, and one byte missing from the full wrapper.
    auto badSignature = ReadCbw();
    badSignature[3] = 0x44;
    auto noCommand = ReadCbw();
    noCommand[14] = 0;
    auto tooLong = ReadCbw();
    tooLong[14] = 17;
    auto shortBytes = ReadCbw();
    shortBytes.pop_back();
    for (const auto &bytes : {badSignature, noCommand, tooLong, shortBytes})
        EXPECT_FALSE(ParseCommandBlockWrapper(bytes));
}

TEST(BulkOnly, StatusWrapper)
{
    // The expected bytes carry the tag and the residue 300 little-endian, followed by the status
    // byte.
    const auto csw = MakeCommandStatusWrapper(0x11223344, 300, CommandFailed);
    const std::array<uint8_t, 13> expected = {0x55, 0x53, 0x42, 0x53, 0x44, 0x33, 0x22,
                                              0x11, 0x2C, 0x01, 0x00, 0x00, 0x01};
    EXPECT_EQ(csw, expected);
}
