// The waiting colours of the factory status label: the steps, the turn at both ends
// with a random step, and a zero step that stops a component.
#include "ui/factory/StatusColourCycle.h"

#include <gtest/gtest.h>

#include <array>

TEST(StatusColourCycle, StartsAtBlackWithStepsOneThreeFive)
{
    StatusColourCycle cycle([] { return 0; });
    EXPECT_EQ(cycle.Values(), (std::array<int, 3>{0, 0, 0}));
    cycle.Step();
    EXPECT_EQ(cycle.Values(), (std::array<int, 3>{1, 3, 5}));
    EXPECT_EQ(cycle.Steps(), (std::array<int, 3>{1, 3, 5}));
}

TEST(StatusColourCycle, TurnsAtBothEndsWithARandomStep)
{
    struct Case {
        int random;
        int stepAfterTop;
    };
    for (const Case c : {Case{7, -7}, Case{37, -7}, Case{29, -29}, Case{1, -1}}) {
        StatusColourCycle cycle([&] { return c.random; });
        // Blue moves by 5: 52 ticks reach 260, which stops at 255.
        for (int i = 0; i < 52; ++i)
            cycle.Step();
        EXPECT_EQ(cycle.Blue(), 255) << c.random;
        EXPECT_EQ(cycle.Steps()[2], c.stepAfterTop) << c.random;
        // From then on it walks down to 0 and turns up again by the same draw.
        for (int i = 0; i < 600; ++i) {
            cycle.Step();
            for (int value : cycle.Values()) {
                EXPECT_GE(value, 0);
                EXPECT_LE(value, 255);
            }
        }
        EXPECT_TRUE(cycle.Steps()[2] == -c.stepAfterTop || cycle.Steps()[2] == c.stepAfterTop)
            << c.random;
    }
}

TEST(StatusColourCycle, ZeroStepKeepsTheComponentStill)
{
    // 30 modulo 30 is 0: the first component to reach an end stays there.
    StatusColourCycle cycle([] { return 30; });
    for (int i = 0; i < 52; ++i)
        cycle.Step();
    ASSERT_EQ(cycle.Blue(), 255);
    ASSERT_EQ(cycle.Steps()[2], 0);
    for (int i = 0; i < 500; ++i)
        cycle.Step();
    EXPECT_EQ(cycle.Blue(), 255);
    EXPECT_EQ(cycle.Red(), 255);
    EXPECT_EQ(cycle.Green(), 255);
    EXPECT_EQ(cycle.Steps(), (std::array<int, 3>{0, 0, 0}));
}
