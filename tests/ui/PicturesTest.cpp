// The pictures the program carries are the committed PNGs, pixel for pixel, and draw
// from where they are carried without a copy; the page backgrounds are drawn.
#include "ui/Backdrop.h"
#include "ui/CBitmapPage.h"
#include "ui/LoadBitmapResource.h"
#include "ui/PackedPictures.h"
#include "ui/controls/CHoverButton2.h"

#include <QDir>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{

const QString Resources = QStringLiteral(STRIDON_RESOURCES);

// Every PNG below resources/<folder>, by the name the program looks it up with.
std::vector<std::pair<std::string, QString>> CommittedPictures()
{
    std::vector<std::pair<std::string, QString>> pictures;
    for (const char *folder : {"bitmaps", "icons"}) {
        const QDir dir(Resources + QLatin1Char('/') + QLatin1String(folder));
        for (const QString &file : dir.entryList({QStringLiteral("*.png")}, QDir::Files))
            pictures.emplace_back(std::string(folder) + "/" +
                                      QFileInfo(file).completeBaseName().toStdString(),
                                  dir.filePath(file));
    }
    return pictures;
}

TEST(PackedPictures, EveryCommittedPictureIsCarriedPixelForPixel)
{
    const auto pictures = CommittedPictures();
    ASSERT_GE(pictures.size(), 20u);
    EXPECT_EQ(PackedPictureCount, pictures.size());
    for (const auto &[name, path] : pictures) {
        SCOPED_TRACE(name);
        const PackedPicture *packed = FindPackedPicture(name);
        ASSERT_NE(packed, nullptr);
        const QImage source(path);
        ASSERT_FALSE(source.isNull());
        const QImage::Format format =
            packed->Opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
        const QImage carried(packed->Pixels, packed->Width, packed->Height, packed->Width * 4,
                             format);
        EXPECT_EQ(carried, source.convertToFormat(format));
        // An opaque picture is stored without alpha only when every pixel is opaque.
        if (packed->Opaque) {
            EXPECT_EQ(source.convertToFormat(QImage::Format_ARGB32),
                      carried.convertToFormat(QImage::Format_ARGB32));
        }
    }
}

TEST(PackedPictures, ResourceNumbersFindTheirPictures)
{
    struct Case {
        int id;
        bool exists;
    };
    // The page backgrounds (199, 206-208) are drawn, not carried.
    for (const Case c : {Case{165, true}, Case{212, true}, Case{186, true}, Case{206, false},
                         Case{0, false}, Case{207000, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(!BitmapResourceImage(c.id).isNull(), c.exists);
        EXPECT_EQ(!LoadBitmapResource(c.id).isNull(), c.exists);
    }
    const QImage factory = BitmapResourceImage(186);
    // Pointing at the carried pixels, not a copy of them; so does a picture button's.
    EXPECT_EQ(factory.constBits(), FindPackedPicture("bitmaps/186")->Pixels);
    CHoverButton2 button;
    ASSERT_TRUE(button.LoadPicture(165));
    EXPECT_EQ(button.Picture().constBits(), FindPackedPicture("bitmaps/165")->Pixels);
}

TEST(PackedPictures, ProgramIconComesInEverySize)
{
    const QIcon icon = LoadProgramIcon();
    ASSERT_FALSE(icon.isNull());
    QList<int> sizes;
    for (const QSize &size : icon.availableSizes())
        sizes.append(size.width());
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (QList<int>{16, 24, 32, 48, 64, 128, 256}));
    // Each size is the picture made for it; between sizes the next larger, scaled down;
    // a disabled icon is drawn from the same picture.
    struct Case {
        int asked;
        int made;
    };
    for (const Case &c : {Case{16, 16}, Case{48, 48}, Case{256, 256}, Case{40, 48}}) {
        const QImage image =
            icon.pixmap(c.asked).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_EQ(image.size(), QSize(c.asked, c.asked)) << c.asked;
        const QImage made(FindPackedPicture("icons/stridon2-" + std::to_string(c.made))->Pixels,
                          c.made, c.made, QImage::Format_ARGB32_Premultiplied);
        const QImage expected =
            c.asked == c.made
                ? made
                : made.scaled(c.asked, c.asked, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        EXPECT_EQ(image, expected) << c.asked;
    }
    EXPECT_FALSE(icon.pixmap(32, QIcon::Disabled).isNull());
    EXPECT_NE(icon.pixmap(32, QIcon::Disabled).toImage(), icon.pixmap(32).toImage());
    EXPECT_EQ(icon.actualSize(QSize(1000, 1000)), QSize(256, 256));
}

// Source-over of colour at alpha (0-255) on an opaque background, as the painter blends.
QColor Over(QColor background, QColor colour, int alpha)
{
    auto mix = [alpha](int under, int over) {
        return (over * alpha + under * (255 - alpha)) / 255;
    };
    return QColor(mix(background.red(), colour.red()), mix(background.green(), colour.green()),
                  mix(background.blue(), colour.blue()));
}

// The largest difference of one colour channel between two images of the same size.
int LargestDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return 256;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

void ExpectNear(QColor got, QColor want, int tolerance)
{
    EXPECT_LE(std::abs(got.red() - want.red()), tolerance) << got.name().toStdString();
    EXPECT_LE(std::abs(got.green() - want.green()), tolerance) << got.name().toStdString();
    EXPECT_LE(std::abs(got.blue() - want.blue()), tolerance) << got.name().toStdString();
}

TEST(Backdrops, PageBackgroundsAreDrawnWithTheirColours)
{
    // Top right: the wash's top colour, out of the light's reach. Bottom right: the
    // wash's bottom colour under the three waves (alpha 28, 42 and 56).
    struct Case {
        int id;
        QColor top, bottom, wave;
    };
    for (const Case &c :
         {Case{199, QColor(244, 242, 250), QColor(220, 214, 238), QColor(110, 90, 170)},
          Case{206, QColor(236, 243, 250), QColor(205, 222, 240), QColor(70, 120, 180)},
          Case{207, QColor(238, 247, 244), QColor(204, 232, 224), QColor(40, 140, 120)},
          Case{208, QColor(250, 246, 238), QColor(238, 226, 204), QColor(190, 140, 70)}}) {
        SCOPED_TRACE(c.id);
        CBitmapPage page(0, nullptr, CBitmapPage::Window);
        page.resize(600, 360);
        page.SetBackground(c.id);
        page.SetDrawMode(2);
        ASSERT_TRUE(page.HasBackground());
        EXPECT_TRUE(page.testAttribute(Qt::WA_OpaquePaintEvent));
        const QImage shot = page.grab().toImage().convertToFormat(QImage::Format_RGB32);
        ExpectNear(shot.pixelColor(599, 0), c.top, 2);
        ExpectNear(shot.pixelColor(599, 359),
                   Over(Over(Over(c.bottom, c.wave, 28), c.wave, 42), c.wave, 56), 3);
        // The light from the upper left brightens what lies under it.
        EXPECT_GT(shot.pixelColor(120, 40).lightness(), shot.pixelColor(599, 40).lightness());
    }
    // Any other picture number is no background: the page paints none and is not opaque.
    EXPECT_FALSE(Backdrop::ForPicture(165).has_value());
    CBitmapPage page(0, nullptr, CBitmapPage::Window);
    page.SetBackground(165);
    page.SetDrawMode(2);
    EXPECT_FALSE(page.HasBackground());
    EXPECT_FALSE(page.testAttribute(Qt::WA_OpaquePaintEvent));
}

TEST(Backdrops, WavesFollowTheSine)
{
    for (double x : {0.0, 0.3, -0.3, 1.5707963, 2.0, -2.0, 3.1415926, 4.0, -4.0, 6.2831853, 7.5,
                     -7.5, 12.9, 40.0, -123.4}) {
        EXPECT_NEAR(Backdrop::Sine(x), std::sin(x), 1e-7) << x;
    }
}

TEST(Backdrops, DrawnInPartsAsWhole)
{
    // A repaint of some parts of a page, as Qt asks for it (the painter clipped to the
    // parts), gives the pixels a paint of the whole page gives there.
    const std::optional<Backdrop> backdrop = Backdrop::ForPicture(207);
    ASSERT_TRUE(backdrop.has_value());
    const QRectF target(10, 5, 930, 560);
    auto drawn = [&](const QRegion &exposed, const QImage &under) {
        QImage image = under;
        QPainter painter(&image);
        if (!exposed.isEmpty())
            painter.setClipRegion(exposed);
        backdrop->Paint(painter, target, exposed);
        return image;
    };
    QImage black(950, 580, QImage::Format_RGB32);
    black.fill(Qt::black);
    const QImage whole = drawn({}, black);

    QRegion grid;
    for (int x = 0; x < 950; x += 317)
        for (int y = 0; y < 580; y += 151)
            grid += QRect(x, y, 317, 151);
    QRegion scattered; // more parts than are drawn one by one
    for (int i = 0; i < 12; ++i)
        scattered += QRect(30 + 70 * i, 380 + 9 * i, 40, 25);
    struct Case {
        const char *what;
        QRegion parts;
        QImage under;
    };
    for (const Case &c :
         {Case{"a grid of parts over nothing", grid, black},
          Case{"a frame around a page", QRegion(0, 0, 950, 580) - QRegion(40, 30, 600, 450), black},
          Case{"a label's repaint over the page", QRegion(700, 470, 120, 30), whole},
          Case{"scattered parts over the page", scattered, whole}}) {
        SCOPED_TRACE(c.what);
        const QImage parts = drawn(c.parts, c.under);
        QImage expected = c.under;
        QPainter(&expected).drawImage(0, 0, [&] {
            QImage masked = whole;
            QPainter painter(&masked);
            painter.setClipRegion(QRegion(masked.rect()) - c.parts);
            painter.drawImage(0, 0, c.under);
            return masked;
        }());
        EXPECT_LE(LargestDifference(parts, expected), 1);
    }
}

TEST(Backdrops, StretchedOverThePageOrShownAtItsOwnSize)
{
    const std::optional<Backdrop> backdrop = Backdrop::ForPicture(206);
    ASSERT_TRUE(backdrop.has_value());
    auto drawn = [&](QSize canvas, QRectF target) {
        QImage image(canvas, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        backdrop->Paint(painter, target);
        return image;
    };
    CBitmapPage page(0, nullptr, CBitmapPage::Window);
    page.resize(1000, 600);
    page.SetBackground(206);
    page.SetDrawMode(2);
    EXPECT_EQ(page.grab().toImage().convertToFormat(QImage::Format_RGB32),
              drawn(page.size(), QRectF(0, 0, 1000, 600)));
    // Centred at its own size; the dialog's colour around it.
    page.SetDrawMode(1);
    EXPECT_FALSE(page.testAttribute(Qt::WA_OpaquePaintEvent));
    const QImage centred = page.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QSize natural = Backdrop::NaturalSize();
    const QPoint corner((1000 - natural.width()) / 2, (600 - natural.height()) / 2);
    // Moved by whole pixels: the edges of the waves may round a step differently.
    EXPECT_LE(LargestDifference(centred.copy(QRect(corner, natural)),
                                drawn(natural, QRectF(QPointF(0, 0), natural))),
              2);
    EXPECT_EQ(centred.pixelColor(0, 0), page.palette().color(QPalette::Window));
}

} // namespace
