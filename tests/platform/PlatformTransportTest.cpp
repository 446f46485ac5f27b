// The platform layer installs the device commands along with drives and disks.
#include "device/InquiryMatch.h"
#include "platform/PlatformLayer.h"
#include "platform/Volumes.h"
#include "platform/sim/firmware/SimulatedDevice.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

TEST(PlatformTransport, SimulatorAnswersThroughTheProgramWideTransport)
{
    TempDir dir;
    SimulatedDevice lettered;
    lettered.Name = "wrist";
    lettered.Drive = 'E';
    lettered.Variant = 'E';
    SimulatedDevice loose;
    loose.Name = "loose";
    loose.Variant = 'I';
    loose.HoldsData = false;
    ASSERT_TRUE(WriteSimulatedDevice(dir.Path(), lettered));
    ASSERT_TRUE(WriteSimulatedDevice(dir.Path(), loose));
    {
        auto layer = PlatformLayer::Simulator(dir.Path());
        EXPECT_EQ(&ScsiTransport::Current(), &layer->Commands());
        std::array<uint8_t, 128> buffer{};
        EXPECT_EQ(ScsiTransport::Current().Inquiry('E', buffer), 0);
        auto identity = MatchInquiry(buffer);
        ASSERT_TRUE(identity);
        EXPECT_EQ(identity->VariantLetter, 'E');

        // A disk without drive letter is reached by the path the disk list gives.
        const auto paths = DiskInterfaces::Current().Paths();
        ASSERT_EQ(paths.size(), 1u);
        buffer.fill(0);
        EXPECT_EQ(ScsiTransport::Current().Inquiry(paths[0], buffer), 0);
        identity = MatchInquiry(buffer);
        ASSERT_TRUE(identity);
        EXPECT_EQ(identity->VariantLetter, 'I');
        EXPECT_FALSE(identity->HoldsData);

        // The command path of a lettered drive opens the same device.
        const int handle =
            ScsiTransport::Current().OpenDevicePath(Volumes::Current().CommandPath('E'));
        EXPECT_NE(handle, InvalidDeviceHandle);
        ScsiTransport::Current().CloseHandle(handle);
    }
    std::array<uint8_t, 64> buffer{};
    EXPECT_EQ(ScsiTransport::Current().Inquiry('E', buffer), TransportOpenFailed);
}

TEST(PlatformTransport, LinuxLayerInstallsTheSgIoTransport)
{
    auto layer = PlatformLayer::Linux();
    EXPECT_EQ(&ScsiTransport::Current(), &layer->Commands());
    // No removable volume has the letter Z here.
    std::array<uint8_t, 64> buffer{};
    EXPECT_EQ(ScsiTransport::Current().Inquiry('Z', buffer), TransportOpenFailed);
}
