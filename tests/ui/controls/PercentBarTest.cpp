// The percentage bar: its text, the two-colour drawing, the redraw rule and updates from
// another thread.
#include "ui/controls/CPercentBar.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QImage>
#include <QThread>
#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace
{

// Four exact colours, none equal to the (1, 2, 3) fill that Render paints first, so each counted
// pixel can be traced to one part of the drawing.
const QColor Bar(0, 0, 200);
const QColor Rest(255, 255, 255);
const QColor TextOverBar(255, 255, 0);
const QColor TextOverRest(200, 0, 0);

// A 200 by 30 bar with 24-pixel bold text, so the centred label covers enough pixels on both sides
// of the bar edge to be counted.
struct BarFixture : ::testing::Test {
    BarFixture()
    {
        bar.resize(200, 30);
        bar.SetBarColor(Bar);
        bar.SetBkColor(Rest);
        bar.SetTextBkColor(TextOverBar);
        bar.SetTextColor(TextOverRest);
        QFont big = bar.font();
        big.setPixelSize(24);
        big.setBold(true);
        bar.setFont(big);
    }
    // Pre-filling with (1, 2, 3) means any pixel still that colour after rendering was never
    // painted by the bar.
    QImage Render()
    {
        QImage image(bar.size(), QImage::Format_ARGB32);
        image.fill(QColor(1, 2, 3));
        bar.render(&image);
        return image;
    }
    // Counts exact colour matches with both edges inclusive, since QRect's right and bottom are
    // left + width - 1 and top + height - 1; QRect(0, 0, 50, 30) covers 1500 pixels.
    static int Count(const QImage &image, const QRect &area, const QColor &colour)
    {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += image.pixelColor(x, y) == colour;
        return n;
    }
    CPercentBar bar;
};

TEST_F(BarFixture, StartsAtZeroOfHundredWithTheTextShown)
{
    CPercentBar fresh;
    EXPECT_EQ(fresh.Pos(), 0);
    EXPECT_EQ(fresh.Lower(), 0);
    EXPECT_EQ(fresh.Upper(), 100);
    EXPECT_TRUE(fresh.ShowText());
    EXPECT_EQ(fresh.DisplayText(), QStringLiteral("0%"));
}

// Fill width is the fraction of the 200-pixel bar, cut down to a whole pixel, and so is the text:
// range 0..3 at 1 gives 33.3%, so "33%" and 66 pixels; range 0..1000 at 999 gives 99.9%, so "99%"
// and 199.8 cut to 199; range -50..50 at 0 sits halfway, so "50%" and 100.
TEST_F(BarFixture, PercentageTextFollowsThePositionAndRange)
{
    struct Case {
        int lower, upper, position;
        const char *text;
        int barWidth;
    };
    const Case cases[] = {
        {0, 100, 25, "25%", 50},
        {0, 100, 100, "100%", 200},
        {0, 3, 1, "33%", 66},
        {10, 20, 15, "50%", 100},
        {-50, 50, 0, "50%", 100},
        {0, 1000, 999, "99%", 199},
        {0, 100, 0, "0%", 0},
        // Outside the range the bar is empty or full, however far out.
        {0, 100, 150, "150%", 200},
        {0, 100, -25, "-25%", 0},
        {0, 100, INT_MIN, nullptr, 0},
        {0, 100, INT_MAX, nullptr, 200},
        // A percentage beyond what the text can hold shows the largest it can.
        {0, 1, INT_MAX, "2147483647%", 200},
        {0, 10, INT_MIN, "-2147483648%", 0},
    };
    for (const Case &c : cases) {
        bar.SetRange(c.lower, c.upper);
        bar.SetPos(c.position);
        // A null text skips only the text check; for INT_MIN and INT_MAX in 0..100 only the
        // clamped width is asserted.
        if (c.text) {
            EXPECT_EQ(bar.DisplayText(), QString::fromLatin1(c.text)) << c.position;
        }
        // The width stays within 0..200 even where the text reads past 100% or below 0%.
        EXPECT_EQ(bar.BarWidth(), c.barWidth) << c.position;
    }
}

TEST_F(BarFixture, AssistiveTechnologyHearsWhatTheBarShows)
{
    // Each step changes the bar; the name a screen reader gets follows, and the value
    // of the progress bar it is told about is the position within the range.
    struct Step {
        // Applied to the bar before each step's checks; the steps build on one another's state.
        std::function<void(CPercentBar &)> change;
        const char *name;
        int value;
        int maximum;
    };
    const Step steps[] = {
        {[](CPercentBar &b) { b.SetPos(25); }, "25%", 25, 100},
        {[](CPercentBar &b) { b.SetWindowText(QStringLiteral("Download New Version")); },
         "Download New Version", 25, 100},
        {[](CPercentBar &b) { b.SetPos(60); }, "Download New Version", 60, 100},
        // With the text off only the fill shows: how full it is.
        {[](CPercentBar &b) { b.SetShowText(false); }, "60%", 60, 100},
        {[](CPercentBar &b) { b.SetRange(0, 200); }, "30%", 60, 200},
        {[](CPercentBar &b) { b.SetShowText(true); }, "Download New Version", 60, 200},
        {[](CPercentBar &b) { b.SetWindowText(QString()); }, "30%", 60, 200},
    };
    // Qt's accessibility view of the bar: it must report the progress-bar role and offer a value
    // interface.
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(&bar);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::ProgressBar);
    QAccessibleValueInterface *value = face->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("0%"));
    // After SetRange(0, 200) at position 60 the name becomes "30%" while the reported value stays
    // 60 and the maximum becomes 200.
    for (const Step &step : steps) {
        step.change(bar);
        EXPECT_EQ(face->text(QAccessible::Name), QString::fromLatin1(step.name)) << step.name;
        EXPECT_EQ(value->currentValue().toInt(), step.value) << step.name;
        EXPECT_EQ(value->minimumValue().toInt(), 0);
        EXPECT_EQ(value->maximumValue().toInt(), step.maximum) << step.name;
    }
}

TEST_F(BarFixture, TextIsDrawnInTwoColoursSplitAtTheBarEdge)
{
    bar.SetPos(50); // the bar ends at x = 100, in the middle of the centred "50%"
    const QImage image = Render();
    // The bar edge is 50% of 200, so x = 100 splits the image into columns 0..99 and 100..199.
    const QRect left(0, 0, 100, 30), right(100, 0, 100, 30);
    // Anti-aliased glyph edges blend colours, so only pure pixels are counted and the text checks
    // are loose lower bounds.
    EXPECT_GT(Count(image, left, Bar), 1000);
    EXPECT_GT(Count(image, right, Rest), 1000);
    EXPECT_GT(Count(image, left, TextOverBar), 10);
    EXPECT_GT(Count(image, right, TextOverRest), 10);
    // Neither text colour crosses into the other's side.
    EXPECT_EQ(Count(image, left, TextOverRest), 0);
    EXPECT_EQ(Count(image, right, TextOverBar), 0);
    // No pixel of the pre-fill survives: the whole widget is painted.
    EXPECT_EQ(Count(image, image.rect(), QColor(1, 2, 3)), 0);
}

TEST_F(BarFixture, WithTheTextOffOnlyTheTwoFillsAreDrawn)
{
    bar.SetShowText(false);
    bar.SetPos(25);
    const QImage image = Render();
    // 25% of 200 is 50 pixels; with no text every pixel on each side is a pure fill, so the counts
    // are exact.
    EXPECT_EQ(Count(image, QRect(0, 0, 50, 30), Bar), 50 * 30);
    EXPECT_EQ(Count(image, QRect(50, 0, 150, 30), Rest), 150 * 30);
}

TEST_F(BarFixture, EmptyRangeDrawsNothing)
{
    // Equal bounds, or a lower bound above the upper, make an empty range.
    for (auto [lower, upper] : {std::pair{5, 5}, std::pair{10, 0}}) {
        bar.SetRange(lower, upper);
        bar.SetPos(3);
        const QImage image = Render();
        // 200 * 30 = 6000: not one pixel is painted.
        EXPECT_EQ(Count(image, image.rect(), QColor(1, 2, 3)), 200 * 30) << lower << upper;
        EXPECT_EQ(bar.BarWidth(), 0);
    }
}

TEST_F(BarFixture, StoredTextReplacesThePercentageUntilEmptied)
{
    bar.SetPos(25);
    bar.SetWindowText(QStringLiteral("Check ..."));
    EXPECT_EQ(bar.DisplayText(), QStringLiteral("Check ..."));
    // The argument caps the length: 5 gives the first five characters, and 100, longer than the
    // text, gives all of it.
    EXPECT_EQ(bar.WindowText(5), QStringLiteral("Check"));
    EXPECT_EQ(bar.WindowText(100), QStringLiteral("Check ..."));
    bar.SetPos(60);
    EXPECT_EQ(bar.DisplayText(), QStringLiteral("Check ..."));
    bar.SetWindowText(QString());
    EXPECT_EQ(bar.DisplayText(), QStringLiteral("60%"));
}

TEST_F(BarFixture, RedrawsOnlyWhenTheBarWidthInPixelsChanges)
{
    bar.show();
    const int start = bar.RedrawCount();
    // SetPos returns the previous position: 0 first, then 25.
    EXPECT_EQ(bar.SetPos(25), 0);
    EXPECT_EQ(bar.RedrawCount(), start + 1);
    EXPECT_EQ(bar.SetPos(25), 25);
    EXPECT_EQ(bar.RedrawCount(), start + 1);
    // 0.25 of a pixel more: the same width, no redraw.
    bar.SetRange(0, 800);
    bar.SetPos(100);
    const int afterRange = bar.RedrawCount();
    // In 0..800 each step is 0.25 pixel: 100 gives 25 pixels, 101 gives 25.25, still 25, and 104
    // gives 26, the first to change the width.
    bar.SetPos(101);
    EXPECT_EQ(bar.RedrawCount(), afterRange);
    bar.SetPos(104);
    EXPECT_EQ(bar.RedrawCount(), afterRange + 1);
}

TEST_F(BarFixture, ResizeMakesTheNextPositionRedrawEvenAtTheSameWidth)
{
    bar.show();
    bar.SetPos(50);
    const int before = bar.RedrawCount();
    // Only the height changes; the following SetPos still redraws, so a resize must discard the
    // remembered width.
    bar.resize(200, 40); // same width in pixels
    // Delivers the resize events before the position is set.
    QCoreApplication::processEvents();
    bar.SetPos(50);
    EXPECT_EQ(bar.RedrawCount(), before + 1);
}

TEST_F(BarFixture, UpdatesFromAnotherThreadArriveQueuedInOrder)
{
    // Hidden first, so the queued ShowBar(true) shows up as a visible change.
    bar.hide();
    QThread *worker = QThread::create([this] {
        bar.ShowBar(true);
        bar.SetShowText(false);
        bar.SetWindowText(QStringLiteral("Download New Version"));
        for (int p = 0; p <= 40; ++p)
            bar.SetPos(p);
    });
    worker->start();
    // The worker has finished, but its calls are still queued for the widget's thread.
    worker->wait();
    delete worker;
    // Nothing of the widget was touched on the worker thread.
    EXPECT_FALSE(bar.isVisible());
    EXPECT_TRUE(bar.ShowText());
    EXPECT_EQ(bar.WindowText(), QString());
    const int redraws = bar.RedrawCount();
    // Runs the queued calls in the order they were made.
    QCoreApplication::processEvents();
    EXPECT_TRUE(bar.isVisible());
    EXPECT_FALSE(bar.ShowText());
    EXPECT_EQ(bar.WindowText(), QStringLiteral("Download New Version"));
    EXPECT_EQ(bar.Pos(), 40);
    EXPECT_EQ(bar.RedrawCount(), redraws + 1); // every queued step saw position 40
}

} // namespace
