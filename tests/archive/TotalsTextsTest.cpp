#include "archive/TotalsTexts.h"

#include <gtest/gtest.h>

namespace
{

std::string Narrow(const std::u16string &text)
{
    return std::string(text.begin(), text.end());
}

struct TotalsCase {
    TotalsInput input;
    int language;
    const char *steps, *distance;
    const char16_t *period;
    const char *calories;
};

TEST(TotalsTexts, FollowTheFormsOfTheTotalsPage)
{
    const TotalsCase cases[] = {
        // Total steps, total minutes, step length, weight, unit mode.
        {{10000, 90, 70, 0, 0},
         0,
         "10000",
         "    7.000 Km",
         u"0 Days 1 Hours 30 Mintues",
         "    0.000 KCal"},
        {{10000, 90, 70, 0, 1},
         0,
         "10000",
         "    4.375 Miles",
         u"0 Days 1 Hours 30 Mintues",
         "    0.000 KCal"},
        {{0, 1440, 70, 70000, 0},
         0,
         "0",
         "    0.000 Km",
         u"1 Days 0 Hours 0 Mintues",
         "    0.000 KCal"},
        {{0, 1500, 70, 70000, 0},
         0,
         "0",
         "    0.000 Km",
         u"1 Days 1 Hours 0 Mintues",
         "    0.000 KCal"},
        // 900000 cm in 60 minutes is 9 km/h, in the middle band:
        // 70000 x 0.1797 x 60 x 9 / 12 x 0.001 = 566.055.
        {{12000, 60, 75, 70000, 0},
         0,
         "12000",
         "    9.000 Km",
         u"0 Days 1 Hours 0 Mintues",
         "  566.055 KCal"},
        // No minutes: no calories, however many steps.
        {{10000, 0, 70, 70000, 0},
         0,
         "10000",
         "    7.000 Km",
         u"0 Days 0 Hours 0 Mintues",
         "    0.000 KCal"},
        // Wider than nine places the number is not cut.
        {{2000000000, 0, 100, 0, 0},
         0,
         "2000000000",
         "2000000.000 Km",
         u"0 Days 0 Hours 0 Mintues",
         "    0.000 KCal"},
        // The words of the period come from the catalogue of the language.
        {{10000, 90, 70, 0, 0},
         3,
         "10000",
         "    7.000 Km",
         u"0 Tage 1 Stunden 30 Minuten",
         "    0.000 KCal"},
        {{10000, 90, 70, 0, 0},
         2,
         "10000",
         "    7.000 Km",
         u"0 天 1 小时 30 分钟",
         "    0.000 KCal"},
    };
    for (const TotalsCase &c : cases) {
        const TotalsTexts texts = MakeTotalsTexts(c.input, c.language);
        EXPECT_EQ(Narrow(texts.Steps), c.steps);
        EXPECT_EQ(Narrow(texts.Distance), c.distance);
        EXPECT_EQ(texts.Period, c.period) << c.steps;
        EXPECT_EQ(Narrow(texts.Calories), c.calories);
    }
}

} // namespace
