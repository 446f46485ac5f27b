#include "ui/DialogUnits.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

namespace
{

struct MulDivCase {
    int a, b, c, expected;
};

TEST(DialogUnits, MulDivRoundsHalfAwayFromZero)
{
    const MulDivCase cases[] = {
        {7, 6, 4, 11},   // 10.5 up
        {5, 6, 4, 8},    // 7.5 up
        {3, 6, 4, 5},    // 4.5 up
        {-7, 6, 4, -11}, // -10.5 away from zero
        {7, -6, 4, -11},
        {7, 6, -4, -11},
        {1, 1, 3, 0},
        {2, 1, 3, 1},
        {9, 13, 8, 15},                // 14.625
        {5, 5, 0, -1},                 // no divisor
        {46340, 46341, 1, 2147441940}, // the product does not overflow
    };
    for (const MulDivCase &c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
}

// What a font's base units are, measured afresh.
QPoint Measure(const QFont &font)
{
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return QPoint((letters / 26 + 1) / 2, metrics.height());
}

TEST(DialogUnits, EachFontHasItsOwnBaseUnitsEveryTime)
{
    // Asked in turn, again and again, each font keeps the units of its own measure:
    // units remembered for one font never answer for another.
    QFont small = DialogUnits::DialogFont();
    QFont large = small;
    large.setPixelSize(24);
    QFont bold = small;
    bold.setBold(true);
    for (int round = 0; round < 3; ++round) {
        for (const QFont &font : {small, large, bold}) {
            const DialogUnits units(font);
            EXPECT_EQ(QPoint(units.BaseX(), units.BaseY()), Measure(font))
                << font.key().toStdString() << " in round " << round;
        }
    }
    EXPECT_GT(DialogUnits(large).BaseX(), DialogUnits(small).BaseX());
    EXPECT_EQ(DialogUnits(small).Rect(4, 8, 8, 16),
              QRect(DialogUnits(small).BaseX(), DialogUnits(small).BaseY(),
                    2 * DialogUnits(small).BaseX(), 2 * DialogUnits(small).BaseY()));
}

} // namespace
