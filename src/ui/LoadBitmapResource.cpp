#include "ui/LoadBitmapResource.h"

#include <QFile>
#include <QPixmapCache>

// The pictures are compiled into the user-interface library; a static library needs its
// resources registered by hand.
static void RegisterPictures()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(stridon2);
        return true;
    }();
    (void)done;
}

QPixmap LoadBitmapResource(int id)
{
    RegisterPictures();
    // Several pages draw the same background; each picture is decoded once.
    const QString name = QStringLiteral(":/bitmaps/%1.png").arg(id);
    QPixmap picture;
    if (!QPixmapCache::find(name, &picture) && picture.load(name))
        QPixmapCache::insert(name, picture);
    return picture;
}

QIcon LoadProgramIcon()
{
    RegisterPictures();
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString name = QStringLiteral(":/icons/stridon2-%1.png").arg(size);
        if (QFile::exists(name))
            icon.addFile(name, QSize(size, size));
    }
    return icon;
}
