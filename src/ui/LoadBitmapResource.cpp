#include "ui/LoadBitmapResource.h"

#include <QFile>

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
    QPixmap picture;
    picture.load(QStringLiteral(":/bitmaps/%1.png").arg(id));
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
