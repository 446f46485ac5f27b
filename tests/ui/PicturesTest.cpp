// The pictures the program carries are the committed PNGs, pixel for pixel, and draw
// from where they are carried without a copy.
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
    for (const Case c : {Case{165, true}, Case{206, true}, Case{212, true}, Case{186, true},
                         Case{0, false}, Case{207000, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(!BitmapResourceImage(c.id).isNull(), c.exists);
        EXPECT_EQ(!LoadBitmapResource(c.id).isNull(), c.exists);
    }
    const QImage background = BitmapResourceImage(206);
    EXPECT_EQ(background.size(), QSize(720, 432));
    EXPECT_EQ(background.format(), QImage::Format_RGB32);
    // Pointing at the carried pixels, not a copy of them; so does a picture button's.
    EXPECT_EQ(background.constBits(), FindPackedPicture("bitmaps/206")->Pixels);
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

TEST(PackedPictures, PageDrawsItsBackgroundStretched)
{
    CBitmapPage page(0, nullptr, CBitmapPage::Window);
    page.resize(300, 180);
    page.SetBackground(206);
    page.SetDrawMode(2);
    ASSERT_TRUE(page.HasBackground());
    const QImage shot = page.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage expected = BitmapResourceImage(206).scaled(page.size(), Qt::IgnoreAspectRatio,
                                                            Qt::SmoothTransformation);
    // Corners and centre match the picture scaled to the page, within rounding.
    for (const QPoint at :
         {QPoint(2, 2), QPoint(297, 2), QPoint(150, 90), QPoint(2, 177), QPoint(297, 177)}) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(at.x()).arg(at.y()).toStdString());
        const QColor got = shot.pixelColor(at);
        const QColor want = expected.pixelColor(at);
        EXPECT_LE(std::abs(got.red() - want.red()), 6);
        EXPECT_LE(std::abs(got.green() - want.green()), 6);
        EXPECT_LE(std::abs(got.blue() - want.blue()), 6);
    }
}

} // namespace
