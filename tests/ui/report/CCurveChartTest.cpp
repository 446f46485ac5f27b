/*
 * These tests drive a chart widget through its setters and check its layout, label positions and
 * pixels. The chart keeps a grid layer for the frame, dotted lines and texts, and a plot layer for
 * the segments, and Composed ORs the two into the picture it paints. The fixture creates the chart
 * in an 800 x 240 parent at 760 x 200. Feed then sets ranges, units and colours in one order
 * before a test adds segments or reads pixels. Several tests check which setters clear the plot
 * layer and which redraw the grid layer.
 */
#include "ui/report/CCurveChart.h"

#include <QImage>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace
{

// The background, grid and line colours Feed gives the chart. Pixel checks compare against these
// exact values.
const QColor Background(0, 0, 64);
const QColor Grid(192, 192, 255);
const QColor Line(200, 50, 50);

struct ChartFixture : ::testing::Test {
    QWidget parent;
    CCurveChart *chart = new CCurveChart;

    void SetUp() override
    {
        parent.resize(800, 240);
        // Each test needs the chart created, with its client size and layers in place.
        ASSERT_TRUE(chart->Create(QRect(5, 5, 760, 200), &parent));
    }

    void Feed(double top, double xLower, double xUpper, int mode)
    {
        chart->SetYRanges(0, top, 0, 100, 0);
        chart->SetXRange(xLower, xUpper, mode);
        chart->SetYUnits("Steps", "Calorie");
        chart->SetXUnits("Hours");
        chart->SetBackgroundColor(Background);
        chart->SetGridColor(Grid);
        // Passing true redraws the chart with the new line colour. Passing false keeps what is
        // drawn, as the setter tests show.
        chart->SetLineColor(Line, true);
    }

    // Text is drawn smoothed: ink is any pixel that is not the background.
    int CountInk(const QImage &image, int x, int y0, int y1) const
    {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            n += image.pixelColor(x, y) != Background ? 1 : 0;
        return n;
    }

    // Counts the pixels in column x, from y0 to y1 inclusive, that exactly match the given colour.
    int CountColumn(const QImage &image, int x, int y0, int y1, const QColor &color) const
    {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            n += image.pixelColor(x, y) == color ? 1 : 0;
        return n;
    }
};

TEST_F(ChartFixture, LabelRoomFollowsTheDigitsOfTheLeftLimits)
{
    // An X units text that fits the room the digits leave.
    chart->SetXUnits("Hours");
    const int width = chart->ClientSize().width();
    const int height = chart->ClientSize().height();
    struct Case {
        double lower, upper;
        int decimals, k;
    };
    for (const Case &c : {Case{0, 100, 0, 6}, Case{0, 100, 3, 9}, Case{0, 99999, 0, 8},
                          Case{-1000, 10, 1, 8}, Case{0, 0.5, 2, 6}}) {
        chart->SetYRanges(c.lower, c.upper, 0, 100, c.decimals);
        const QRect plot = chart->PlotRect();
        // With limits 0 and 100 and no decimals, k is 6: the plot starts at x 36 and ends 48
        // pixels before the right edge. Three decimals give k 9, so 54 and 72. The top and bottom
        // margins do not depend on the limits.
        EXPECT_EQ(plot.left(), 6 * c.k) << c.upper;
        EXPECT_EQ(plot.right(), width - 8 * c.k) << c.upper;
        EXPECT_EQ(plot.top(), 10);
        EXPECT_EQ(plot.bottom(), height - 25);
    }
}

TEST_F(ChartFixture, ALongXUnitsTextWidensTheRoomRightOfThePlot)
{
    const QRect client(QPoint(0, 0), chart->ClientSize());
    for (const char *units : {"Hours", "Stunden", "Semaine", "Wochentage und Stunden"}) {
        Feed(100, 0, 24, 0);
        chart->SetXUnits(units);
        const QRect plot = chart->PlotRect();
        // Every units text here leaves at least 48 pixels right of the plot. Longer texts push the
        // plot's right edge further left.
        EXPECT_LE(plot.right(), client.width() - 48) << units;
        const auto texts = chart->DrawnTexts();
        for (std::size_t i = 0; i < texts.size(); ++i) {
            // Every drawn text lies inside the client area, and no two texts overlap.
            EXPECT_TRUE(client.contains(texts[i].rect))
                << units << ": " << texts[i].text.toStdString() << " is cut";
            for (std::size_t j = i + 1; j < texts.size(); ++j)
                EXPECT_FALSE(texts[i].rect.intersects(texts[j].rect))
                    << units << ": " << texts[i].text.toStdString() << " overlaps "
                    << texts[j].text.toStdString();
        }
        // The curve follows the narrower plot: the end of the range is its right edge.
        EXPECT_EQ(chart->XPixel(24), plot.right()) << units;
    }
}

TEST_F(ChartFixture, XLabelPositionsForTheThreeRanges)
{
    Feed(100, 0, 24, 0);
    const QRect plot = chart->PlotRect();
    const int l = plot.left();
    const int r = plot.right();
    const int w = r - l;

    // Mode 0 labels every 2 units from 0 to 24, giving 13 labels. The x position is truncated:
    // label 12 sits at l + w / 2, and label 24 at r.
    auto day = CCurveChart::XLabelPositions(0, 24, 0, l, r);
    ASSERT_EQ(day.size(), 13u);
    for (std::size_t i = 0; i < day.size(); ++i) {
        EXPECT_EQ(day[i].value, static_cast<int>(2 * i));
        EXPECT_EQ(day[i].text, QString::number(2 * i));
        EXPECT_EQ(day[i].x, static_cast<int>(2.0 * i * w / 24 + l));
    }
    EXPECT_EQ(day.front().x, l);
    EXPECT_EQ(day.back().x, r);

    // Mode 2 labels 1, 4, 7 and so on up to 31, giving 11 labels. Positions count from the lower
    // limit over a span of 30.99, so 31 lands at 30w / 30.99 + l, short of r.
    auto month = CCurveChart::XLabelPositions(1.0, 31.99, 2, l, r);
    ASSERT_EQ(month.size(), 11u);
    EXPECT_EQ(month.front().value, 1);
    EXPECT_EQ(month.back().value, 31);
    EXPECT_EQ(month[1].value, 4);
    EXPECT_EQ(month.front().x, l);
    EXPECT_EQ(month.back().x, static_cast<int>(30.0 * w / 30.99 + l));

    // Mode 1 labels each whole value from 0 to 6 over a span of 6.99, so 6 lands at 6w / 6.99 + l.
    auto week = CCurveChart::XLabelPositions(0.0, 6.99, 1, l, r);
    ASSERT_EQ(week.size(), 7u);
    EXPECT_EQ(week.front().x, l);
    EXPECT_EQ(week.back().value, 6);
    EXPECT_EQ(week.back().x, static_cast<int>(6.0 * w / 6.99 + l));
}

TEST_F(ChartFixture, NumberLabelsAreDrawnCentredUnderTheirPositions)
{
    Feed(100, 0, 24, 0);
    const QImage grid = chart->GridLayer();
    const QRect plot = chart->PlotRect();
    for (const auto &label : CCurveChart::XLabelPositions(0, 24, 0, plot.left(), plot.right())) {
        // Some grid-coloured pixels of the text lie within a few pixels of the centre.
        int ink = 0;
        for (int x = label.x - 4; x <= label.x + 4; ++x)
            ink += CountInk(grid, x, plot.bottom() + 4, plot.bottom() + 18);
        EXPECT_GT(ink, 0) << "label " << label.value;
    }
    // Between two labels under the axis there is only background.
    const int gap = (CCurveChart::XLabelPositions(0, 24, 0, plot.left(), plot.right())[0].x +
                     CCurveChart::XLabelPositions(0, 24, 0, plot.left(), plot.right())[1].x) /
                    2;
    EXPECT_EQ(CountInk(grid, gap, plot.bottom() + 4, plot.bottom() + 18), 0);
    // Saves the grid layer to the build folder so the labels can be looked at by eye.
    grid.save(STRIDON_BINARY_DIR "/chart-grid.png");
}

TEST_F(ChartFixture, FrameAndDottedLinesInTheGridColour)
{
    Feed(100, 0, 24, 0);
    const QImage grid = chart->GridLayer();
    const QRect plot = chart->PlotRect();
    // The frame's left and top edges lie on the plot's corner. Its right and bottom edges lie one
    // pixel outside the plot.
    EXPECT_EQ(grid.pixelColor(plot.left(), plot.top()), Grid);
    EXPECT_EQ(grid.pixelColor(plot.right() + 1, plot.center().y()), Grid);
    EXPECT_EQ(grid.pixelColor(plot.center().x(), plot.bottom() + 1), Grid);
    const int mid = (plot.bottom() + plot.top()) / 2;
    // The dotted line at half height is set at left + 8 and clear at left + 9. The line a quarter
    // of the height above it is set at left + 8 too.
    EXPECT_EQ(grid.pixelColor(plot.left() + 8, mid), Grid);
    EXPECT_EQ(grid.pixelColor(plot.left() + 9, mid), Background);
    EXPECT_EQ(grid.pixelColor(plot.left() + 8, mid - (plot.bottom() - plot.top()) / 4), Grid);
}

TEST_F(ChartFixture, SegmentsAreScaledAndOredOverTheGrid)
{
    Feed(100, 0, 24, 0);
    const QRect plot = chart->PlotRect();
    chart->AddSegment(0, 50, 24, 50); // a horizontal line at half height
    const int y = chart->YPixel(50);
    // Half of the 0 to 100 range lies half the plot height above the bottom, using integer
    // division.
    EXPECT_EQ(y, plot.bottom() - (plot.bottom() - plot.top()) / 2);
    const QImage picture = chart->Composed();
    // The ORed colour channels are (200|0, 50|0, 50|64) = (200, 50, 114).
    EXPECT_EQ(picture.pixelColor(plot.left() + 1, y).rgb(), Line.rgb() | Background.rgb());
    // Where the curve crosses the frame, grid and line colours are ORed.
    EXPECT_EQ(picture.pixelColor(plot.left(), y).rgb(), Line.rgb() | Grid.rgb());
    // The end pixel itself is not set.
    EXPECT_EQ(chart->PlotLayer().pixelColor(chart->XPixel(24), y), Background);
    EXPECT_EQ(chart->PlotLayer().pixelColor(chart->XPixel(24) - 1, y), Line);
}

TEST_F(ChartFixture, PaintsWhatItComposes)
{
    Feed(100, 0, 24, 0);
    chart->AddSegment(0, 50, 24, 50);
    chart->AddSegment(12, 0, 12, 90);
    // Both images are brought to one format, so the comparison checks pixels rather than storage.
    const QImage composed = chart->Composed().convertToFormat(QImage::Format_RGB32);
    const QImage shot =
        chart->grab(chart->contentsRect()).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), composed.size());
    EXPECT_EQ(shot, composed);
}

TEST_F(ChartFixture, ValuesAboveTheTopAreDrawnAboveTheFrame)
{
    Feed(100, 0, 24, 0);
    const QRect plot = chart->PlotRect();
    // A value of 120 on a 0 to 100 axis maps above the plot's top.
    chart->AddSegment(12, 0, 12, 120); // a bar from 0 to 120 % of the axis
    const int x = chart->XPixel(12);
    EXPECT_LT(chart->YPixel(120), plot.top());
    // The bar is not cut at the plot's top, so its pixel 2 rows above the frame has the line
    // colour.
    EXPECT_EQ(chart->PlotLayer().pixelColor(x, plot.top() - 2), Line);
}

TEST_F(ChartFixture, SettersEraseTheCurveExceptLineColourWithoutRedraw)
{
    Feed(100, 0, 24, 0);
    const int y = chart->YPixel(50);
    const int x = chart->XPixel(6);
    chart->AddSegment(0, 50, 24, 50);
    ASSERT_EQ(chart->PlotLayer().pixelColor(x, y), Line);

    // With false, the existing curve keeps its old colour, and only segments added later use
    // green.
    chart->SetLineColor(QColor(0, 255, 0), false);
    EXPECT_EQ(chart->PlotLayer().pixelColor(x, y), Line);
    chart->AddSegment(0, 20, 24, 20);
    EXPECT_EQ(chart->PlotLayer().pixelColor(x, chart->YPixel(20)), QColor(0, 255, 0));

    // Changing the X units clears the whole plot layer, whatever colour each segment was drawn in.
    chart->SetXUnits("Days");
    EXPECT_EQ(chart->PlotLayer().pixelColor(x, y), Background);
    EXPECT_EQ(chart->PlotLayer().pixelColor(x, chart->YPixel(20)), Background);
}

TEST_F(ChartFixture, TheRightUnitsTextTakesANewLineColourOnlyAtTheNextRedraw)
{
    Feed(100, 0, 24, 0);
    const QRect plot = chart->PlotRect();
    const int width = chart->ClientSize().width();
    auto greenInk = [&] {
        const QImage grid = chart->GridLayer();
        int n = 0;
        for (int x = plot.right() + 2; x < width; ++x)
            for (int y = plot.top() + 20; y < plot.bottom() - 20; ++y) {
                const QColor c = grid.pixelColor(x, y);
                n += c.green() > c.red() + 20 ? 1 : 0;
            }
        return n;
    };
    chart->SetLineColor(QColor(0, 255, 0), false);
    EXPECT_EQ(greenInk(), 0);
    chart->SetXUnits("Hours");
    // The units text right of the plot is drawn in the line colour. It changes only when the grid
    // layer is redrawn, which SetXUnits does.
    EXPECT_GT(greenInk(), 0);
}

TEST_F(ChartFixture, ZeroSpansDoNotDivideByZero)
{
    chart->SetYRanges(5, 5, 0, 0, 0);
    chart->SetXRange(3, 3, 0);
    chart->AddSegment(3, 5, 3, 900);
    const QRect plot = chart->PlotRect();
    // When a span is zero, any Y value maps to the bottom and any X value to the left edge, and
    // the X range gets a single label.
    EXPECT_EQ(chart->YPixel(900), plot.bottom());
    EXPECT_EQ(chart->XPixel(1e300), plot.left());
    EXPECT_EQ(CCurveChart::XLabelPositions(3, 3, 0, plot.left(), plot.right()).size(), 1u);
}

TEST_F(ChartFixture, ResizeRemakesTheLayersAndAsksForTheCurve)
{
    Feed(100, 0, 24, 0);
    parent.show();
    QSignalSpy remade(chart, &CCurveChart::LayersRemade);
    // A resize remakes both layers at the new client size and emits LayersRemade once, so the
    // owner can draw the curve again.
    chart->resize(500, 150);
    const QSize client = chart->contentsRect().size();
    EXPECT_EQ(remade.count(), 1);
    EXPECT_EQ(chart->GridLayer().size(), client);
    EXPECT_EQ(chart->PlotLayer().size(), client);
    EXPECT_EQ(chart->PlotRect().bottom(), client.height() - 25);
    EXPECT_EQ(chart->PlotRect().right(), client.width() - 48);
    // The X scale follows the new width: the range still spans the plot.
    EXPECT_EQ(chart->XPixel(24), chart->PlotRect().right());
    EXPECT_EQ(chart->YPixel(100), chart->PlotRect().top());
}

} // namespace
