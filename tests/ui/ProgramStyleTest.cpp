// The program's style draws the calendar's month arrows itself and leaves every other
// standard icon to the desktop style.
#include "ui/CProgramStyle.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QImage>
#include <QToolButton>
#include <gtest/gtest.h>

namespace
{

// The x of the leftmost and rightmost column holding a visible pixel on row y.
std::pair<int, int> InkSpan(const QImage &image, int y)
{
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        if (qAlpha(image.pixel(x, y)) > 128) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    return {first, last};
}

TEST(ProgramStyle, ArrowsPointTheirWayAtEverySize)
{
    CProgramStyle style;
    for (int size : {12, 16, 32}) {
        SCOPED_TRACE(size);
        const QImage left = style.standardIcon(QStyle::SP_ArrowLeft).pixmap(size, size).toImage();
        const QImage right = style.standardIcon(QStyle::SP_ArrowRight).pixmap(size, size).toImage();
        ASSERT_EQ(left.size(), QSize(size, size));
        // Near the top the head is only at its wide end; in the middle it reaches the tip.
        const int top = size * 3 / 10;
        const int middle = size / 2;
        const auto [leftTopFirst, leftTopLast] = InkSpan(left, top);
        const auto [leftMidFirst, leftMidLast] = InkSpan(left, middle);
        ASSERT_GE(leftTopFirst, 0);
        EXPECT_LT(leftMidFirst, leftTopFirst);
        EXPECT_LE(leftTopLast, leftMidLast + 1);
        const auto [rightTopFirst, rightTopLast] = InkSpan(right, top);
        const auto [rightMidFirst, rightMidLast] = InkSpan(right, middle);
        ASSERT_GE(rightTopFirst, 0);
        EXPECT_GT(rightMidLast, rightTopLast);
        EXPECT_GE(rightTopFirst + 1, rightMidFirst);
    }
}

TEST(ProgramStyle, OtherIconsComeFromTheDesktopStyle)
{
    CProgramStyle style;
    for (const QStyle::StandardPixmap icon :
         {QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxQuestion, QStyle::SP_DialogOkButton}) {
        SCOPED_TRACE(int(icon));
        const QIcon ours = style.standardIcon(icon);
        const QIcon desktop = style.baseStyle()->standardIcon(icon);
        EXPECT_EQ(ours.isNull(), desktop.isNull());
        EXPECT_EQ(ours.pixmap(32).toImage(), desktop.pixmap(32).toImage());
    }
}

TEST(ProgramStyle, CalendarGetsTheDrawnArrows)
{
    ASSERT_NE(qobject_cast<CProgramStyle *>(QApplication::style()), nullptr);
    QCalendarWidget calendar;
    auto *previous = calendar.findChild<QToolButton *>(QStringLiteral("qt_calendar_prevmonth"));
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(previous->icon().pixmap(16).toImage(),
              CProgramStyle().standardIcon(QStyle::SP_ArrowLeft).pixmap(16).toImage());
}

} // namespace
