// The rig's Q7 disk: the standard disk commands on an image and the Q7's own commands
// answered by the firmware simulator.
#include "gadget/ScsiDisk.h"
#include "platform/sim/firmware/DeviceMemory.h"
#include "platform/sim/firmware/DeviceSimulator.h"
#include "platform/sim/firmware/SimulatedDevice.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace
{

class RigDisk : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SimulatedDevice device;
        device.Name = "q7";
        device.Variant = 'A';
        HourSteps hour;
        hour.Year = 2015;
        hour.Month = 5;
        hour.Day = 27;
        hour.Hour = 9;
        hour.Minutes[0] = 40;
        const HourSteps hours[] = {hour};
        ASSERT_TRUE(WriteSimulatedDevice(sim.Path(), device));
        ASSERT_TRUE(WriteDeviceMemory(sim.Path(), device, hours));
        const auto image = work.Write("disk.img", std::string(64 * 512, '\0'));
        fd = ::open(image.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        handle = firmware.OpenDevicePath(SimulatedDeviceFile(sim.Path(), "q7").string());
        ASSERT_NE(handle, InvalidDeviceHandle);
        disk = std::make_unique<ScsiDisk>(fd, 64 * 512, firmware, handle);
    }
    void TearDown() override
    {
        disk.reset();
        if (fd >= 0)
            ::close(fd);
    }

    ScsiReply Run(std::vector<uint8_t> cdb, uint32_t length = 0, bool in = true,
                  std::vector<uint8_t> out = {})
    {
        return disk->Execute(cdb, length, in, out);
    }

    // The sense the last failure left, as REQUEST SENSE reports it: key, code.
    std::pair<int, int> Sense()
    {
        const auto reply = Run({0x03, 0, 0, 0, 18, 0}, 18);
        EXPECT_EQ(reply.Data.size(), 18u);
        return {reply.Data[2], reply.Data[12]};
    }

    TempDir sim;
    TempDir work;
    DeviceSimulator firmware{sim.Path()};
    int fd = -1;
    int handle = InvalidDeviceHandle;
    std::unique_ptr<ScsiDisk> disk;
};

} // namespace

TEST_F(RigDisk, InquiryIsTheFirmwaresAnswer)
{
    const auto reply = Run({0x12, 0, 0, 0, 36, 0}, 36);
    ASSERT_EQ(reply.Status, ScsiStatusGood);
    ASSERT_EQ(reply.Data.size(), 36u);
    EXPECT_EQ(std::string(reply.Data.begin() + 8, reply.Data.begin() + 16), "Vazav Q7");
    EXPECT_EQ(reply.Data[16], 'A');
    // A shorter allocation gets the beginning only.
    EXPECT_EQ(Run({0x12, 0, 0, 0, 5, 0}, 5).Data.size(), 5u);
}

TEST_F(RigDisk, FailuresLeaveTheirSenseForOneRequest)
{
    const struct {
        std::vector<uint8_t> cdb;
        int code;
    } cases[] = {
        {{0x12, 0x01, 0x80, 0, 255, 0}, 0x24},           // vital product data
        {{0xA0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0x20}, // unknown operation
        {{0x28, 0, 0, 0, 0, 63, 0, 0, 2, 0}, 0x21},      // read past the end
        {{0x2A, 0, 0, 0, 0, 64, 0, 0, 1, 0}, 0x21},      // write past the end
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Run(c.cdb, 512).Status, ScsiStatusCheckCondition);
        EXPECT_EQ(Sense(), std::make_pair(0x05, c.code));
        EXPECT_EQ(Sense(), std::make_pair(0, 0)); // reported once
    }
}

TEST_F(RigDisk, CapacityReadAndWrite)
{
    const auto capacity = Run({0x25, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 8);
    EXPECT_EQ(capacity.Data, (std::vector<uint8_t>{0, 0, 0, 63, 0, 0, 2, 0}));

    std::vector<uint8_t> blocks(1024);
    for (size_t i = 0; i < blocks.size(); ++i)
        blocks[i] = static_cast<uint8_t>(i * 7);
    EXPECT_EQ(Run({0x2A, 0, 0, 0, 0, 10, 0, 0, 2, 0}, 1024, false, blocks).Status, ScsiStatusGood);
    EXPECT_EQ(Run({0x28, 0, 0, 0, 0, 10, 0, 0, 2, 0}, 1024).Data, blocks);
    // READ(6) of the second of them.
    const auto six = Run({0x08, 0, 0, 11, 1, 0}, 512);
    EXPECT_EQ(six.Data, std::vector<uint8_t>(blocks.begin() + 512, blocks.end()));

    const auto modeSense = Run({0x1A, 0, 0x3F, 0, 192, 0}, 192);
    EXPECT_EQ(modeSense.Data, (std::vector<uint8_t>{3, 0, 0, 0}));
    for (uint8_t op : {0x00, 0x1E, 0x35})
        EXPECT_EQ(Run({op, 0, 0, 0, 0, 0, 0, 0, 0, 0}).Status, ScsiStatusGood) << int(op);
}

TEST_F(RigDisk, VendorCommandsReachTheFirmware)
{
    const ScsiCdb page8 = ReadPageCdb(8);
    const auto page = Run(std::vector<uint8_t>(page8.begin(), page8.end()), 512);
    ASSERT_EQ(page.Status, ScsiStatusGood);
    ASSERT_EQ(page.Data.size(), 512u);
    EXPECT_EQ(page.Data[0], 15); // year 2015
    EXPECT_EQ(page.Data[3], 9);  // hour

    const ScsiCdb status = ReadStatusCdb(0, 0);
    const auto answer = Run(std::vector<uint8_t>(status.begin(), status.end()), 256);
    EXPECT_EQ(std::string(answer.Data.begin(), answer.Data.begin() + 9), "PasuWatch");

    // A block written goes out with its data.
    std::vector<uint8_t> block(256, 0);
    const std::string magic = "PasuWatch Q7A V1";
    std::copy(magic.begin(), magic.end(), block.begin());
    const ScsiCdb write = VendorCdb(SubWriteBlock);
    Run(std::vector<uint8_t>(write.begin(), write.end()), 256, false, block);
    EXPECT_EQ(TempDir::Read(sim / "devices/q7.block"), std::string(block.begin(), block.end()));

    // The end of the transfer empties the memory.
    const ScsiCdb end = VendorCdb(SubEndTransfer);
    EXPECT_EQ(Run(std::vector<uint8_t>(end.begin(), end.end())).Status, ScsiStatusGood);
    const auto after = Run(std::vector<uint8_t>(page8.begin(), page8.end()), 512);
    EXPECT_EQ(after.Data, std::vector<uint8_t>(512, 0));
}
