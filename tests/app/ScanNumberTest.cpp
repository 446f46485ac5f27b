#include "app/ScanNumber.h"

#include <climits>
#include <gtest/gtest.h>

namespace
{

struct IntCase {
    const char *text;
    std::optional<int> expected;
};

TEST(ScanNumber, IntegersAsFormattedInputReadsThem)
{
    const IntCase cases[] = {
        {"170", 170},
        {"  \t172", 172}, // leading blanks are skipped
        {"172cm", 172},   // reading stops at the first character that does not fit
        {"17 2", 17},     // also at a blank after the number
        {"+70", 70},
        {"-5", -5},
        {"007", 7},
        {"5.9", 5},              // an integer stops at the point
        {"", std::nullopt},      // nothing at all
        {"   ", std::nullopt},   // blanks only
        {"abc", std::nullopt},   // no digit first
        {"cm170", std::nullopt}, // text before the digits
        {"-", std::nullopt},     // a sign alone
        {"+-5", std::nullopt},   // a second sign
        {"- 5", std::nullopt},   // a blank between sign and digits
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
    };
    for (const IntCase &c : cases)
        EXPECT_EQ(ScanInt(c.text), c.expected) << '"' << c.text << '"';
}

struct FractionCase {
    const char *text;
    std::optional<double> expected;
};

TEST(ScanNumber, FractionsAsFormattedInputReadsThem)
{
    const FractionCase cases[] = {
        {"70.1", 70.1},
        {"  154.2 lb", 154.2},
        {"70", 70.0},
        {".5", 0.5},
        {"5.", 5.0},
        {"-1.25", -1.25},
        {"+2.5", 2.5},
        {"1.5e2", 150.0},
        {"1.5E-1", 0.15},
        {"2e", 2.0}, // an exponent letter without digits is left unread
        {"2e+", 2.0},
        {"70,5", 70.0}, // the point is the only decimal mark
        {"", std::nullopt},
        {".", std::nullopt},
        {"-.", std::nullopt},
        {"kg", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"1e999", std::nullopt}, // beyond the range of a double
    };
    for (const FractionCase &c : cases)
        EXPECT_EQ(ScanFraction(c.text), c.expected) << '"' << c.text << '"';
}

} // namespace
