/*
 * Checks CompareClocks on a device answer block that holds the watch time, the last set time and a
 * fine-tune byte. It derives the drift per day, the fine tune to suggest, and the texts shown for
 * both clocks, and treats impossible dates as unset. It also checks FormatClockMessage filling a
 * message format with those texts. The fixture pins the time zone to UTC so the expected texts do
 * not depend on the machine.
 */
#include "device/ClockComparison.h"
#include "device/CommandBlock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace
{

class ClockComparisonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // tzset makes the TZ change take effect, so localtime_r prints Pc as 2015-05-27 12:00:00
        // anywhere.
        setenv("TZ", "UTC", 1);
        tzset();
    }
};

// Writes t as six local-time bytes: year minus 2000, 1-based month, day, hour, minute and second.
// For example, 2015-05-27 becomes 15, 5, 27.
void PutTime(DeviceBlock &answer, int at, std::time_t t)
{
    std::tm local{};
    localtime_r(&t, &local);
    answer[at] = static_cast<uint8_t>(local.tm_year + 1900 - 2000);
    answer[at + 1] = static_cast<uint8_t>(local.tm_mon + 1);
    answer[at + 2] = static_cast<uint8_t>(local.tm_mday);
    answer[at + 3] = static_cast<uint8_t>(local.tm_hour);
    answer[at + 4] = static_cast<uint8_t>(local.tm_min);
    answer[at + 5] = static_cast<uint8_t>(local.tm_sec);
}

// 2015-05-27 12:00:00 UTC
constexpr std::time_t Pc = 1432728000;

struct DriftCase {
    const char *Name;
    double Ahead;      // device clock minus PC
    double SetDaysAgo; // < 0: never set
    int DeviceFineTune;
    // Manual keeps the device's fine tune as TAdj; otherwise TAdj takes the suggestion.
    bool Manual;
    int TAdj;
    int TAdjSuggested;
    const char *DifferenceText;
};

class Drift : public ClockComparisonTest, public ::testing::WithParamInterface<DriftCase>
{
};

} // namespace

TEST_P(Drift, FineTuneFromMeasuredDrift)
{
    const DriftCase &c = GetParam();
    DeviceBlock answer{};
    // The suggestion is the device's fine tune minus the drift per day. For example, 5 - 30/10 = 2
    // and -4 - (-45/3) = 11. -2400 over 2 days gives 0 + 1200 = 1200, with no limit at 99.
    PutTime(answer, BlockOffset::Clock, Pc + static_cast<std::time_t>(c.Ahead));
    if (c.SetDaysAgo >= 0) {
        // Half a day ago is 43200 seconds, too short a span to suggest anything (TAdjSuggested
        // stays 0).
        PutTime(answer, BlockOffset::LastSet, Pc - static_cast<std::time_t>(c.SetDaysAgo * 86400));
    }
    answer[BlockOffset::FineTune] = static_cast<uint8_t>(c.DeviceFineTune);
    const ClockComparison r = CompareClocks(answer, Pc, c.Manual);
    EXPECT_EQ(r.TAdj, c.TAdj);
    EXPECT_EQ(r.TAdjSuggested, c.TAdjSuggested);
    EXPECT_EQ(r.DifferenceText, c.DifferenceText);
    EXPECT_EQ(r.PcTimeText, "2015-05-27 12:00:00");
    EXPECT_EQ(r.EverSet, c.SetDaysAgo >= 0);
    if (c.SetDaysAgo < 0) {
        EXPECT_EQ(r.LastSetText, "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    All, Drift,
    ::testing::Values(
        DriftCase{"NeverSet", 12, -1, 7, false, 7, 0, "       12 sec"},
        DriftCase{"SetLessThanADayAgo", 12, 0.5, 7, false, 7, 0, "       12 sec"},
        DriftCase{"Ahead30After10DaysAuto", 30, 10, 5, false, 2, 2, "       30 sec /  10 days"},
        DriftCase{"Ahead30After10DaysManual", 30, 10, 5, true, 5, 2, "       30 sec /  10 days"},
        DriftCase{"BehindNegativeFineTune", -45, 3, -4, false, 11, 11, "      -45 sec /   3 days"},
        DriftCase{"MoreThan99SecondsADay", -2400, 2, 0, false, 1200, 1200,
                  "    -2400 sec /   2 days"}),
    [](const auto &tp) { return std::string(tp.param.Name); });

TEST_F(ClockComparisonTest, TextsOfBothClocks)
{
    DeviceBlock answer{};
    const uint8_t watch[] = {15, 5, 27, 12, 0, 42};
    const uint8_t set[] = {15, 5, 1, 8, 9, 10};
    // Raw offsets: the watch time starts at byte 16 and the last set time at byte 24.
    std::memcpy(answer.data() + 16, watch, 6);
    std::memcpy(answer.data() + 24, set, 6);
    const ClockComparison r = CompareClocks(answer, Pc, true);
    EXPECT_EQ(r.WatchTimeText, "2015-05-27 12:00:42");
    EXPECT_EQ(r.LastSetText, "2015-05-01 08:09:10");
    // 12:00:42 on the watch against 12:00:00 on the PC.
    EXPECT_DOUBLE_EQ(r.Difference, 42);
}

struct InvalidCase {
    const char *Name;
    uint8_t Set[6];
    uint8_t Watch[6];
    bool WatchValid;
    bool SetValid;
};

class InvalidDates : public ClockComparisonTest, public ::testing::WithParamInterface<InvalidCase>
{
};

TEST_P(InvalidDates, CountAsNeverSetWithoutCrash)
{
    DeviceBlock answer{};
    std::memcpy(answer.data() + 16, GetParam().Watch, 6);
    std::memcpy(answer.data() + 24, GetParam().Set, 6);
    // Byte 31 holds the device's fine tune; every case must keep it as TAdj and suggest nothing.
    answer[31] = 9;
    const ClockComparison r = CompareClocks(answer, Pc, false);
    // An impossible last-set date counts as never set. An impossible watch time leaves the watch
    // and difference texts empty.
    EXPECT_EQ(r.EverSet, GetParam().SetValid);
    if (!r.EverSet) {
        EXPECT_EQ(r.LastSetText, "");
    }
    EXPECT_EQ(r.TAdj, 9);
    EXPECT_EQ(r.TAdjSuggested, 0);
    EXPECT_EQ(r.WatchTimeValid, GetParam().WatchValid);
    if (!GetParam().WatchValid) {
        EXPECT_EQ(r.WatchTimeText, "");
        EXPECT_EQ(r.DifferenceText, "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    All, InvalidDates,
    ::testing::Values(
        InvalidCase{"Month13", {15, 13, 1, 0, 0, 0}, {15, 5, 27, 12, 0, 0}, true, false},
        InvalidCase{"February30", {16, 2, 30, 0, 0, 0}, {15, 5, 27, 12, 0, 0}, true, false},
        InvalidCase{"Hour24", {15, 5, 1, 24, 0, 0}, {15, 5, 27, 12, 0, 0}, true, false},
        InvalidCase{"MonthZero", {15, 0, 1, 0, 0, 0}, {15, 5, 27, 12, 0, 0}, true, false},
        InvalidCase{"WatchDayZero", {15, 5, 1, 1, 2, 3}, {15, 5, 0, 12, 0, 0}, false, true},
        InvalidCase{
            "AllFF", {255, 255, 255, 255, 255, 255}, {255, 255, 255, 255, 255, 255}, false, false}),
    [](const auto &tp) { return std::string(tp.param.Name); });

TEST_F(ClockComparisonTest, MessageFieldsInOrder)
{
    ClockComparison c;
    c.LastSetText = "2015-05-01 08:09:10";
    c.PcTimeText = "2015-05-27 12:00:00";
    c.WatchTimeText = "2015-05-27 12:00:30";
    c.DifferenceText = "       30 sec /  26 days";
    const std::u16string format = u"Driver %c:\r\nModel:\t%S%c\r\n\r\nLast Update:\t%S\t\r\n\r\n"
                                  u"Current Time:\t%S\r\nWatch Time:\t%S\r\n\r\nDifference:\t%S";
    // The first %c takes the drive letter and the second takes the variant letter after the model
    // Q7. The %S fields take the last set, PC, watch and difference texts in order.
    EXPECT_EQ(FormatClockMessage(format, 'E', 'A', c),
              u"Driver E:\r\nModel:\tQ7A\r\n\r\nLast Update:\t2015-05-01 08:09:10\t\r\n\r\n"
              u"Current Time:\t2015-05-27 12:00:00\r\nWatch Time:\t2015-05-27 12:00:30\r\n\r\n"
              u"Difference:\t       30 sec /  26 days");
    // No variant letter and a device without drive letter.
    EXPECT_EQ(FormatClockMessage(u"%c|%S%c|100%%", '*', 0, c), u"*|Q7|100%");
}
