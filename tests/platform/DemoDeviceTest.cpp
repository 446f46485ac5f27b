// The demo device's memory: records in the device's layout, a week before today.
#include "platform/sim/DemoDevice.h"
#include "platform/sim/SimVolumes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

// Twelve rows of twelve values follow the two-digit year, month, day and hour from byte 4, row by
// row, as little-endian 16-bit words. values[11][11] is word 143 at bytes 290 and 291, so 700 =
// 0x02BC gives 0xBC, then 0x02.
TEST(DemoDevice, RecordLayout)
{
    uint16_t values[12][12] = {};
    values[0][0] = 0x1234;
    values[11][11] = 700;
    const auto record = MakeDeviceRecord(2026, 12, 5, 12, values, true);
    ASSERT_EQ(record.size(), 512u);
    EXPECT_EQ(record[0], 26);
    EXPECT_EQ(record[1], 12);
    EXPECT_EQ(record[2], 5);
    EXPECT_EQ(record[3], 12);
    EXPECT_EQ(record[4], 0x34); // least significant byte first
    EXPECT_EQ(record[5], 0x12);
    EXPECT_EQ(record[4 + 143 * 2], 700 & 0xFF);
    EXPECT_EQ(record[5 + 143 * 2], 700 >> 8);
    // Byte 292 follows the last word. It is 15 when the final argument is true and 0 when it is
    // false.
    EXPECT_EQ(record[292], 15);
    EXPECT_EQ(MakeDeviceRecord(2026, 12, 5, 0, values, false)[292], 0);
}

TEST(DemoDevice, AWeekBeforeTodayAcrossTheYearEnd)
{
    TempDir dir;
    std::tm today{};
    today.tm_year = 2027 - 1900;
    today.tm_mon = 0;
    today.tm_mday = 3;
    // Today is 3 January 2027, so the week runs from 27 December to 2 January. Seven days of two
    // half-day records make 14, and only the last one carries the 15 at byte 292. The returned
    // step count must equal the sum of every word in all 14 records.
    const long long steps = WriteDemoDevice(dir.Path(), "q7", 'F', today);
    ASSERT_GT(steps, 7 * 3000);
    const std::string memory = TempDir::Read(dir / "devices/q7.records");
    ASSERT_EQ(memory.size(), 14u * 512u);
    long long sum = 0;
    for (int r = 0; r < 14; ++r) {
        const auto *rec = reinterpret_cast<const uint8_t *>(memory.data()) + r * 512;
        // 27 Dec 2026 .. 2 Jan 2027, two half days each.
        const int day = r / 2;
        EXPECT_EQ(rec[0], day < 5 ? 26 : 27) << r;
        EXPECT_EQ(rec[1], day < 5 ? 12 : 1) << r;
        // Day indexes 0 to 4 are 27 to 31 December, and indexes 5 and 6 are 1 and 2 January.
        EXPECT_EQ(rec[2], day < 5 ? 27 + day : day - 4) << r;
        EXPECT_EQ(rec[3], (r % 2) * 12) << r;
        EXPECT_EQ(rec[292], r == 13 ? 15 : 0) << r;
        for (int k = 0; k < 144; ++k)
            sum += rec[4 + 2 * k] | (rec[5 + 2 * k] << 8);
    }
    EXPECT_EQ(sum, steps);
    EXPECT_EQ(SimDeviceKey(dir / "devices/q7.ini", "drive"), "F");
    EXPECT_EQ(SimDeviceKey(dir / "devices/q7.ini", "variant"), "E");
    EXPECT_EQ(SimDeviceKey(dir / "devices/q7.ini", "holds_data"), "1");
}
