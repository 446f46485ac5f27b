// The main window and the dialogs on a scaled screen: CTest runs these with QT_SCALE_FACTOR 1.5 and
// 2 (tests/CMakeLists.txt); on a plain screen they are skipped. Screenshots of every page go to
// build/screenshots/main-scaled-<percent>-page<N>.png.
#include "app/DialogService.h"
#include "ui/CMainDlg.h"
#include "ui/LoadBitmapResource.h"
#include "ui/MainWindowControls.h"
#include "ui/MainWindowFixture.h"
#include "ui/ProgramStyle.h"
#include "ui/WhenShown.h"
#include "ui/controls/CHoverButton2.h"
#include "ui/dialogs/CDialogPresenter.h"
#include "ui/dialogs/CNoticeDlg.h"
#include "ui/dialogs/CQuestionDlg.h"
#include "ui/factory/CFactoryDlg.h"
#include "ui/report/CCurveChart.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QStyle>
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

// A picture made at twice the size and shown on a screen of another scale (150 %) is made
// smaller smoothly: a screen pixel that falls between two columns of the picture mixes
// them, so no column of the picture is dropped and no line comes out ragged.
TEST_F(HiDpi, PictureButtonMixesColumnsItShowsSmaller)
{
    const qreal ratio = qApp->devicePixelRatio();
    if (ratio <= 1.0 || ratio == 2.0)
        GTEST_SKIP() << "for a screen scaled by other than 100 or 200 %";
    // Black and white columns, one pixel each, at twice the size.
    QImage stripes(40, 20, QImage::Format_RGB32);
    for (int x = 0; x < stripes.width(); ++x)
        for (int y = 0; y < stripes.height(); ++y)
            stripes.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    stripes.setDevicePixelRatio(2.0);
    CHoverButton2 button;
    button.SetPicture(stripes);
    button.SetDrawSize(20, 10);
    button.resize(20, 10);
    const QImage shown = button.grab().toImage();
    ASSERT_EQ(shown.width(), std::lround(20 * ratio));
    int mixed = 0;
    for (int x = 0; x < shown.width(); ++x) {
        const int grey = qGray(shown.pixel(x, shown.height() / 2));
        if (grey > 32 && grey < 224)
            ++mixed;
    }
    EXPECT_GT(mixed, shown.width() / 2);
}

// The program's style for as long as a test runs, as the program uses it.
struct ProgramStyleInUse {
    ProgramStyleInUse() : previous(QApplication::style()->name())
    {
        QApplication::setStyle(new ProgramStyle);
    }
    ~ProgramStyleInUse() { QApplication::setStyle(previous); }
    QString previous;
};

// The icons of the message boxes have a pixel of the screen for each pixel shown, on any
// screen: drawn at that size, not a small picture made larger. Screenshots go to
// build/screenshots/message-<percent>-<icon>.png.
TEST_F(HiDpi, MessageBoxIconsHaveTheScreensPixels)
{
    ProgramStyleInUse style;
    DialogService::SetUnattended(false);
    CDialogPresenter::Install();
    const qreal ratio = qApp->devicePixelRatio();
    const QString out = QStringLiteral(STRIDON_BINARY_DIR "/screenshots");
    QDir().mkpath(out);
    const struct {
        int style;
        QMessageBox::Icon icon;
    } cases[] = {
        {MessageOkOnly | MessageIconError, QMessageBox::Critical},
        {MessageYesNo | MessageIconQuestion, QMessageBox::Question},
        {MessageOkOnly | MessageIconWarning, QMessageBox::Warning},
        {MessageOkOnly | MessageIconInformation, QMessageBox::Information},
    };
    for (const auto &c : cases) {
        QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
        int iconSize = 0;
        QImage icon;
        WhenShown([&](QDialog *dialog) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            ASSERT_NE(box, nullptr);
            shownIcon = box->icon();
            iconSize = box->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, box);
            if (const auto *label =
                    box->findChild<QLabel *>(QStringLiteral("qt_msgboxex_icon_label")))
                icon = label->pixmap().toImage();
            box->grab().save(QStringLiteral("%1/message-%2-%3.png")
                                 .arg(out)
                                 .arg(std::lround(ratio * 100))
                                 .arg(int(shownIcon)));
            box->reject();
        });
        DialogService::Message(u"### Data Collection Error ###", u"Stridon", c.style);
        EXPECT_EQ(shownIcon, c.icon) << c.icon;
        ASSERT_FALSE(icon.isNull()) << c.icon;
        EXPECT_EQ(icon.devicePixelRatio(), ratio) << c.icon;
        const int pixels = int(std::lround(iconSize * ratio));
        EXPECT_EQ(icon.size(), QSize(pixels, pixels)) << c.icon;
        // A picture: a good part of it covered, in more than one colour (sign and glyph).
        int covered = 0;
        QList<QRgb> colours;
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x) {
                const QRgb pixel = icon.pixel(x, y);
                if (qAlpha(pixel) < 255)
                    continue;
                ++covered;
                if (colours.size() < 2 && !colours.contains(pixel))
                    colours.append(pixel);
            }
        EXPECT_GT(covered, icon.width() * icon.height() / 3) << c.icon;
        EXPECT_EQ(colours.size(), 2) << c.icon;
    }
}

// The chart's frame lies on the units around the plot, as on a plain screen: the screen's
// pixels of each frame unit are all frame, those of the plot's unit beside it none, so a
// curve at the lower limit does not run into the frame.
TEST_F(HiDpi, ChartFrameLiesOnTheUnitsBesideThePlot)
{
    const qreal ratio = qApp->devicePixelRatio();
    if (ratio <= 1.0)
        GTEST_SKIP() << "for a scaled screen (QT_SCALE_FACTOR)";
    QWidget parent;
    parent.resize(800, 240);
    auto *chart = new CCurveChart;
    ASSERT_TRUE(chart->Create(QRect(5, 5, 760, 200), &parent));
    const QColor background(0, 0, 64);
    const QColor frame(192, 192, 255);
    chart->SetYRanges(0, 100, 0, 100, 0);
    chart->SetXRange(0, 24, 0);
    chart->SetBackgroundColor(background);
    chart->SetGridColor(frame);
    const QImage grid = chart->GridLayer();
    const QRect plot = chart->PlotRect();
    const auto pixel = [ratio](int unit) { return int(std::lround(unit * ratio)); };
    // Away from the dotted lines and the corners.
    const int x = plot.left() + 2;
    const int y = plot.top() + 2;
    const struct {
        const char *edge;
        bool horizontal;
        int across;   // the unit along which the edge runs
        int onFrame;  // the frame's unit
        int besideIt; // the plot's unit next to it
    } edges[] = {
        {"top", true, x, plot.top(), plot.top() + 1},
        {"bottom", true, x, plot.bottom() + 1, plot.bottom()},
        {"left", false, y, plot.left(), plot.left() + 1},
        {"right", false, y, plot.right() + 1, plot.right()},
    };
    for (const auto &e : edges) {
        const int along = pixel(e.across);
        const auto colourAt = [&](int at) {
            return e.horizontal ? grid.pixelColor(along, at) : grid.pixelColor(at, along);
        };
        for (int at = pixel(e.onFrame); at < pixel(e.onFrame + 1); ++at)
            EXPECT_EQ(colourAt(at), frame) << e.edge << " frame, pixel " << at;
        for (int at = pixel(e.besideIt); at < pixel(e.besideIt + 1); ++at)
            EXPECT_EQ(colourAt(at), background) << e.edge << " plot, pixel " << at;
    }
}

} // namespace
