// Stridon 2: the desktop companion of the Q7 wrist pedometer.
#include "app/AppConstants.h"
#include "app/WorkPaths.h"

#include <QApplication>
#include <QDir>
#include <QLabel>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Paths = MakeWorkPaths(QDir::currentPath().toStdString());

    // Placeholder until the main window lands.
    QLabel window(QStringLiteral("%1 %2").arg(QString::fromLatin1(ProgramName),
                                              QString::fromLatin1(VersionText)));
    window.setWindowTitle(QString::fromLatin1(ProgramName));
    window.resize(480, 320);
    window.show();
    return app.exec();
}
