// Work put off until the window's first frame runs once, after that paint, and not at
// all for a window that is gone first.
#include "AfterFirstPaint.h"

#include <QPainter>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace
{

class CountingWindow : public QWidget
{
public:
    int PaintsDone = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), Qt::white);
        ++PaintsDone;
    }
};

TEST(AfterFirstPaint, RunsOnceAfterTheFirstPaintHasEnded)
{
    CountingWindow window;
    window.resize(200, 100);
    int runs = 0;
    int paintsBeforeRun = -1;
    RunAfterFirstPaint(&window, [&] {
        ++runs;
        paintsBeforeRun = window.PaintsDone;
    });
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0); // not shown, not painted

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(QTest::qWaitFor([&] { return runs > 0; }, 2000));
    EXPECT_EQ(paintsBeforeRun, 1);

    window.repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
    EXPECT_GE(window.PaintsDone, 2);
}

TEST(AfterFirstPaint, NothingRunsForAWindowGoneFirst)
{
    int runs = 0;
    {
        auto window = std::make_unique<CountingWindow>();
        RunAfterFirstPaint(window.get(), [&] { ++runs; });
    }
    // Painted and destroyed before the event loop ran: the work is dropped with it.
    {
        auto window = std::make_unique<CountingWindow>();
        window->resize(50, 50);
        RunAfterFirstPaint(window.get(), [&] { ++runs; });
        (void)window->grab(); // painted at once, outside the event loop
        ASSERT_EQ(window->PaintsDone, 1);
    }
    QCoreApplication::processEvents();
    QTest::qWait(20);
    EXPECT_EQ(runs, 0);
}

} // namespace
