// Stridon 2: the desktop companion of the Q7 wrist pedometer.
#include "app/AppConstants.h"
#include "app/HandOverToUpdater.h"
#include "app/SettingsValues.h"
#include "app/StartUp.h"
#include "app/UpdateReady.h"
#include "app/WorkPaths.h"

#include <QApplication>
#include <QLabel>

#include <cstddef>
#include <cstdio>
#include <string_view>

// The updater program, embedded by the build.
extern const unsigned char UpdaterImage[];
extern const std::size_t UpdaterImage_size;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (!StartUp(Paths)) {
        std::fprintf(stderr, "%s: the current folder cannot be found.\n", ProgramName);
        return 1;
    }

    {
        // Placeholder until the main window lands.
        QLabel window(QStringLiteral("%1 %2").arg(QString::fromLatin1(ProgramName),
                                                  QString::fromLatin1(VersionText)));
        window.setWindowTitle(QString::fromLatin1(ProgramName));
        window.resize(480, 320);
        window.show();
        app.exec();
    }

    HandOverToUpdater(
        Paths, Settings.AutoUpgrade, UpdateReady,
        std::string_view(reinterpret_cast<const char *>(UpdaterImage), UpdaterImage_size));
    return 0;
}
