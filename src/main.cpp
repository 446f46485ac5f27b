// Stridon 2: the desktop companion of the Q7 wrist pedometer.
#include "app/StartUp.h"
#include "app/WorkPaths.h"
#include "state/AppConstants.h"
#include "state/SettingsValues.h"
#include "state/UpdateReady.h"
#include "ui/CMainDlg.h"
#include "ui/DialogUnits.h"
#include "updater/HandOverToUpdater.h"

#include "MeasurementHooks.h"
#include "ProgramServices.h"

#include <QApplication>

#include <cstddef>
#include <cstdio>
#include <string_view>

// The updater program, embedded by the build.
extern const unsigned char UpdaterImage[];
extern const std::size_t UpdaterImage_size;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Every window lays out in dialog units of this font; widgets made inside Qt's own
    // controls share it instead of loading the desktop's default font as well.
    QApplication::setFont(DialogUnits::DialogFont());
    if (!StartUp(Paths)) {
        std::fprintf(stderr, "%s: the current folder cannot be found.\n", ProgramName);
        return 1;
    }
    const ProgramServices services;

    {
        // The main window runs modally; its end ends the program.
        CMainDlg window;
        window.WatchDevices(services.Platform().Changes());
        InstallMeasurementHooks(&window);
        window.exec();
    }

    HandOverToUpdater(
        Paths.WorkFolder, Settings.AutoUpgrade, UpdateReady,
        std::string_view(reinterpret_cast<const char *>(UpdaterImage), UpdaterImage_size));
    return 0;
}
