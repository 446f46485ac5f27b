// The main window and the dialogs on a scaled screen: CTest runs these with QT_SCALE_FACTOR 1.5 and
// 2 (tests/CMakeLists.txt); on a plain screen they are skipped. Screenshots of every page go to
// build/screenshots/main-scaled-<percent>-page<N>.png.
#include "ui/CMainDlg.h"
#include "ui/LoadBitmapResource.h"
#include "ui/MainWindowControls.h"
#include "ui/MainWindowFixture.h"
#include "ui/controls/CHoverButton2.h"
#include "ui/dialogs/CNoticeDlg.h"
#include "ui/dialogs/CQuestionDlg.h"
#include "ui/factory/CFactoryDlg.h"
#include "ui/report/CCurveChart.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <cmath>
#include <functional>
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

// The pictures of the dialogs and the language pictures of the options page, each with
// the picture drawn at twice the size: shown on a scaled screen they are made smaller,
// never larger.
TEST_F(HiDpi, DialogAndLanguagePicturesAreTheSharpOnes)
{
    if (qApp->devicePixelRatio() <= 1.0)
        GTEST_SKIP() << "for a scaled screen (QT_SCALE_FACTOR)";
    const auto labelPicture = [](QWidget &dialog) {
        dialog.show();
        QApplication::processEvents();
        const auto *label = dialog.findChild<QLabel *>(QStringLiteral("1315"));
        return label ? label->pixmap().toImage() : QImage();
    };
    const struct {
        const char *name;
        int id; // of the picture, whose plain form gives the size shown
        std::function<QImage()> picture;
    } cases[] = {
        {"question", 212,
         [&] {
             CQuestionDlg dialog;
             return labelPicture(dialog);
         }},
        {"notice A", 178,
         [&] {
             CNoticeDlg dialog;
             dialog.SetPictureKind(1);
             return labelPicture(dialog);
         }},
        {"notice B", 179,
         [&] {
             CNoticeDlg dialog;
             dialog.SetPictureKind(2);
             return labelPicture(dialog);
         }},
        {"factory", 186,
         [] {
             CFactoryDlg dialog;
             dialog.show();
             QApplication::processEvents();
             for (const QLabel *label : dialog.findChildren<QLabel *>())
                 if (!label->pixmap().isNull())
                     return label->pixmap().toImage();
             return QImage();
         }},
    };
    for (const auto &c : cases) {
        const QImage picture = c.picture();
        ASSERT_FALSE(picture.isNull()) << c.name;
        EXPECT_EQ(picture.devicePixelRatio(), 2.0) << c.name;
        EXPECT_EQ(picture.deviceIndependentSize().toSize(), BitmapResourceImage(c.id).size())
            << c.name;
    }

    CMainDlg window;
    window.show();
    TabHost(window).SelectPage(CPageTabCtrl::PageCount - 1);
    QApplication::processEvents();
    for (int language = 0; language < 6; ++language) {
        const QString id = QString::number(1430 + language);
        const auto *button = window.findChild<CHoverButton2 *>(id);
        ASSERT_NE(button, nullptr) << id.toStdString();
        EXPECT_EQ(button->Picture().devicePixelRatio(), 2.0) << id.toStdString();
        EXPECT_EQ(button->size(), button->Picture().deviceIndependentSize().toSize())
            << id.toStdString();
    }
}

} // namespace
