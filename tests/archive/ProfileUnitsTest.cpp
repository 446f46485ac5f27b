#include "archive/ProfileUnits.h"

#include <climits>
#include <gtest/gtest.h>

namespace
{

constexpr int Metric = 0;
constexpr int Imperial = 1;

struct ShowCase {
    ProfileValues values;
    int unitMode;
    const char *height, *feet, *inches, *weight, *stepSize;
};

TEST(ProfileUnits, ShowsTheStoredValuesInTheUnitsChosen)
{
    const ShowCase cases[] = {
        {{170, 70000, 70}, Metric, "170", "", "", "70.0", "70"},
        // 170 cm + 2.53 is 67.9 inches: 5 feet 7 inches; 70 kg are 154.2 pounds of 454 g;
        // 70 cm are 27.6 inches, shown as 27.
        {{170, 70000, 70}, Imperial, "", "5", "7", "154.2", "27"},
        // 0 + 2.53 is just under one inch.
        {{0, 0, 0}, Imperial, "", "0", "0", "0.0", "0"},
        {{0, 0, 0}, Metric, "0", "", "", "0.0", "0"},
        // 171 + 2.53 cm are 68.3 inches: 5 feet 8 inches.
        {{171, 70100, 71}, Imperial, "", "5", "8", "154.4", "27"},
        {{183, 70049, 75}, Metric, "183", "", "", "70.0", "75"},
        // Any mode but 1 is metric.
        {{170, 70000, 70}, 5, "170", "", "", "70.0", "70"},
        {{-10, -1500, -3}, Metric, "-10", "", "", "-1.5", "-3"},
    };
    for (const ShowCase &c : cases) {
        const ProfileTexts shown = ShowProfile(c.values, c.unitMode);
        const std::string context =
            std::to_string(c.values.Height) + " mode " + std::to_string(c.unitMode);
        EXPECT_EQ(shown.Height, c.height) << context;
        EXPECT_EQ(shown.Feet, c.feet) << context;
        EXPECT_EQ(shown.Inches, c.inches) << context;
        EXPECT_EQ(shown.Weight, c.weight) << context;
        EXPECT_EQ(shown.StepSize, c.stepSize) << context;
    }
}

struct TakeCase {
    const char *what;
    ProfileTexts typed;
    int unitMode;
    ProfileValues expected;
};

TEST(ProfileUnits, TakesTheTypedValues)
{
    const ProfileValues stored{165, 64000, 66};
    const TakeCase cases[] = {
        {"metric", {"170", "", "", "70.0", "70"}, Metric, {170, 70000, 70}},
        {"kilograms rounded to the gram", {"170", "", "", "70.1", "70"}, Metric, {170, 70100, 70}},
        // 64.1 x 1000 is 64099.99999999999 in double precision.
        {"kilograms not truncated", {"170", "", "", "64.1", "70"}, Metric, {170, 64100, 70}},
        {"formatted input", {"  172cm", "", "", " 71.25kg", "68 cm"}, Metric, {172, 71250, 68}},
        {"feet and inches", {"", "5", "7", "154.2", "27"}, Imperial, {170, 70007, 71}},
        {"pounds rounded to the gram", {"", "6", "0", "100", "30"}, Imperial, {182, 45400, 78}},
        {"empty inches count as 0", {"", "6", "", "", ""}, Imperial, {182, 64000, 66}},
        {"empty feet count as 0", {"", "", "70", "", ""}, Imperial, {177, 64000, 66}},
        {"non-numeric inches count as 0", {"", "5", "x", "", ""}, Imperial, {152, 64000, 66}},
        // A field that holds no number keeps the stored value, in both modes.
        {"nothing typed, metric", {"", "", "", "", ""}, Metric, stored},
        {"garbage, metric", {"abc", "", "", "kg", "-"}, Metric, stored},
        {"nothing typed, imperial", {"", "", "", "", ""}, Imperial, stored},
        {"garbage, imperial", {"", "ft", "in", "lb", "x"}, Imperial, stored},
        // Metric mode reads only the centimetre field, imperial mode only feet and inches.
        {"metric ignores feet", {"", "5", "7", "", ""}, Metric, stored},
        {"imperial ignores centimetres", {"170", "", "", "", ""}, Imperial, stored},
        // Values no person can have are taken all the same.
        {"zero and negative", {"0", "", "", "-3", "0"}, Metric, {0, -3000, 0}},
        {"beyond int", {"99999999999", "", "", "1e12", "5"}, Metric, {INT_MAX, INT_MAX, 5}},
        {"huge feet", {"", "99999999999", "0", "", ""}, Imperial, {INT_MAX, 64000, 66}},
    };
    for (const TakeCase &c : cases)
        EXPECT_EQ(TakeProfile(c.typed, c.unitMode, stored), c.expected) << c.what;
}

TEST(ProfileUnits, ValuesSavedFromTheirOwnDisplaySettle)
{
    // 170 cm, 70 kg, 70 cm shown in imperial units and saved unchanged: the height comes
    // back, the step length moves to 71 cm and stays there.
    ProfileValues values{170, 70000, 70};
    values = TakeProfile(ShowProfile(values, Imperial), Imperial, values);
    EXPECT_EQ(values.Height, 170);
    EXPECT_EQ(values.StepSize, 71);
    const ProfileTexts again = ShowProfile(values, Imperial);
    EXPECT_EQ(again.Feet, "5");
    EXPECT_EQ(again.Inches, "7");
    EXPECT_EQ(again.StepSize, "27");
    EXPECT_EQ(TakeProfile(again, Imperial, values).StepSize, 71);
    // In metric units an unchanged save changes nothing.
    const ProfileValues metric{183, 70049, 75};
    EXPECT_EQ(TakeProfile(ShowProfile(metric, Metric), Metric, metric).Height, 183);
}

TEST(ProfileUnits, PlausibleValuesLieAbove0UpToTheLargest)
{
    struct Case {
        int value;
        bool height, weight, stepSize;
    };
    const Case cases[] = {
        {0, false, false, false},      {-1, false, false, false}, {1, true, true, true},
        {300, true, true, true},       {301, false, true, false}, {500000, false, true, false},
        {500001, false, false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(PlausibleHeight(c.value), c.height) << c.value;
        EXPECT_EQ(PlausibleWeight(c.value), c.weight) << c.value;
        EXPECT_EQ(PlausibleStepSize(c.value), c.stepSize) << c.value;
    }
}

} // namespace
