#include "ui/LoadBitmapResource.h"

#include "ui/PackedIconEngine.h"
#include "ui/PackedPictures.h"

#include <QGuiApplication>

#include <string>

namespace
{

QImage PackedImage(const std::string &name)
{
    const PackedPicture *picture = FindPackedPicture(name);
    if (!picture)
        return QImage();
    // The pixels stay where the program carries them; the image only points at them
    // (read-only: drawing from it never copies, changing it would copy first).
    return QImage(picture->Pixels, picture->Width, picture->Height, picture->Width * 4,
                  picture->Opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
}

} // namespace

QImage BitmapResourceImage(int id)
{
    return PackedImage("bitmaps/" + std::to_string(id));
}

QImage LoadBitmapImage(int id)
{
    // On a scaled screen the picture drawn at twice the size, where there is one.
    if (qApp && qApp->devicePixelRatio() > 1.0) {
        QImage sharp = PackedImage("bitmaps/" + std::to_string(id) + "@2x");
        if (!sharp.isNull()) {
            sharp.setDevicePixelRatio(2.0);
            return sharp;
        }
    }
    return BitmapResourceImage(id);
}

QPixmap LoadBitmapResource(int id)
{
    return QPixmap::fromImage(LoadBitmapImage(id));
}

QIcon LoadProgramIcon()
{
    return QIcon(new PackedIconEngine({16, 24, 32, 48, 64, 128, 256}, [](int size) {
        return PackedImage("icons/stridon2-" + std::to_string(size));
    }));
}
