/*
 * Pins the Ini helpers that name mission keys and format or parse values, so the exact text
 * written to the settings file stays fixed.
 */
#include "app/SettingsSchema.h"

#include <gtest/gtest.h>

namespace
{

TEST(SettingsSchema, MissionKeysCarryTheirPrefix)
{
    EXPECT_EQ(Ini::MissionKey(0, Ini::CurSteps), "A_CurSteps");
    EXPECT_EQ(Ini::MissionKey(1, Ini::StartTime), "B_StartTime");
}

TEST(SettingsSchema, WriterForms)
{
    EXPECT_EQ(Ini::FormatInt(-12), "-12");
    EXPECT_EQ(Ini::FormatInt(0), "0");
    // A tick is written as the signed value of its 32 bits, so 0x80000000 becomes -2147483648.
    EXPECT_EQ(Ini::FormatTick(0x80000000u), "-2147483648");
    EXPECT_EQ(Ini::FormatTick(12345u), "12345");
    EXPECT_EQ(Ini::FormatFlag(true), "1");
    EXPECT_EQ(Ini::FormatFlag(false), "0");
    EXPECT_EQ(Ini::FormatFraction(0.0), "0.000000");
    EXPECT_EQ(Ini::FormatFraction(12.5), "12.500000");
    // Fractions get six rounded decimals, so -0.1234567 gives -0.123457.
    EXPECT_EQ(Ini::FormatFraction(-0.1234567), "-0.123457");
    EXPECT_EQ(Ini::FormatFraction(1e10), "10000000000.000000");

    std::tm t{};
    t.tm_year = 2015 - 1900;
    // tm_mon counts from 0, so 4 prints as month 05.
    t.tm_mon = 4;
    t.tm_mday = 7;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 3;
    EXPECT_EQ(Ini::FormatDateTime(t), "2015-05-07 09:05:03");
}

struct FractionCase {
    const char *text;
    double value;
};

TEST(SettingsSchema, ParseFractionReadsLikeTheClassicConversion)
{
    // Unreadable text and 1e999, which is out of double range, both give 0.0; only the point is a
    // decimal mark, so "2,5" reads 2.
    const FractionCase cases[] = {
        {"0.0", 0.0}, {"12.5", 12.5},  {"  3.25", 3.25}, {"-1.5", -1.5}, {"+2", 2.0},
        {"7", 7.0},   {"1e3", 1000.0}, {".5", 0.5},      {"4.5km", 4.5}, {"abc", 0.0},
        {"", 0.0},    {"-", 0.0},      {"+-1", 0.0},     {"1e999", 0.0}, {"2,5", 2.0},
    };
    for (const FractionCase &c : cases)
        EXPECT_DOUBLE_EQ(Ini::ParseFraction(c.text), c.value) << '"' << c.text << '"';
}

} // namespace
