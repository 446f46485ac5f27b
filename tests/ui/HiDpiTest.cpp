// The main window on a scaled screen: CTest runs these with QT_SCALE_FACTOR 1.5 and 2
// (tests/CMakeLists.txt); on a plain screen they are skipped. Screenshots of every page
// go to build/screenshots/main-scaled-<percent>-page<N>.png.
#include "ui/CMainDlg.h"
#include "ui/MainWindowControls.h"
#include "ui/MainWindowFixture.h"
#include "ui/report/CCurveChart.h"

#include <QApplication>
#include <QDir>
#include <cmath>
#include <gtest/gtest.h>

namespace
{

struct HiDpi : MainWindowFixture {
    HiDpi() { CompleteProfile(); }
};

TEST_F(HiDpi, PicturesAndChartHaveTheScreensPixels)
{
    const qreal ratio = qApp->devicePixelRatio();
    if (ratio <= 1.0)
        GTEST_SKIP() << "for a scaled screen (QT_SCALE_FACTOR)";
    CMainDlg window;
    window.show();
    QApplication::processEvents();

    // The picture button draws the picture made at twice the size.
    const QImage &picture = PictureButton(window).Picture();
    EXPECT_EQ(picture.devicePixelRatio(), 2.0);
    EXPECT_EQ(picture.size(), QSize(640, 496));

    // The chart's layers have a pixel of the screen for each pixel shown.
    auto *chart = window.findChild<CCurveChart *>();
    ASSERT_NE(chart, nullptr);
    const QImage &grid = chart->GridLayer();
    EXPECT_EQ(grid.devicePixelRatio(), ratio);
    EXPECT_EQ(grid.width(), std::lround(chart->ClientSize().width() * ratio));
    EXPECT_EQ(grid.height(), std::lround(chart->ClientSize().height() * ratio));
    EXPECT_EQ(chart->PlotLayer().size(), grid.size());

    const QString out = QStringLiteral(STRIDON_BINARY_DIR "/screenshots");
    QDir().mkpath(out);
    for (int page = 0; page < CPageTabCtrl::PageCount; ++page) {
        TabHost(window).SelectPage(page);
        QApplication::processEvents();
        const QImage shot = window.grab().toImage();
        EXPECT_EQ(shot.width(), std::lround(window.width() * ratio));
        const QString name = QStringLiteral("%1/main-scaled-%2-page%3.png")
                                 .arg(out)
                                 .arg(std::lround(ratio * 100))
                                 .arg(page);
        EXPECT_TRUE(shot.save(name)) << name.toStdString();
    }
}

} // namespace
