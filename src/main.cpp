// Stridon 2: the desktop companion of the Q7 wrist pedometer.
#include "app/ProfileFile.h"
#include "app/StartUp.h"
#include "app/WorkPaths.h"
#include "archive/ArchiveTransaction.h"
#include "archive/StepArchive.h"
#include "state/AppConstants.h"
#include "state/SettingsValues.h"
#include "state/UpdateReady.h"
#include "ui/CMainDlg.h"
#include "ui/DialogUnits.h"
#include "update/VersionReport.h"
#include "updater/HandOverToUpdater.h"
#include "updater/checks/BuiltInUpdateKey.h"

#include "FaultHooks.h"
#include "MeasurementHooks.h"
#include "ProgramServices.h"

#include <QApplication>

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

// The updater program, embedded by the build.
extern const unsigned char UpdaterImage[];
extern const std::size_t UpdaterImage_size;

int main(int argc, char **argv)
{
    if (argc > 1 && std::string_view(argv[1]) == "--version") {
        std::error_code ec;
        std::fputs(VersionReport(std::filesystem::read_symlink("/proc/self/exe", ec),
                                 BuiltInUpdateKey(), BuiltInKeyIsTestKey())
                       .c_str(),
                   stdout);
        return 0;
    }
    QApplication app(argc, argv);
    // Every window lays out in dialog units of this font; widgets made inside Qt's own
    // controls share it instead of loading the desktop's default font as well.
    QApplication::setFont(DialogUnits::DialogFont());
    if (!StartUp(Paths)) {
        std::fprintf(stderr, "%s: the current folder cannot be found.\n", ProgramName);
        return 1;
    }
    ProgramServices services;
    InstallFaultHooks(services.Platform());
    {
        // What a change of the archive left unfinished when the program last ended is
        // finished (or dropped) before anything reads the archive or the counters.
        const StepArchive archive(Paths.WorkFolder);
        ProfileFile settingsFile(Paths.SettingsPath);
        ArchiveTransaction(archive, settingsFile).Recover();
    }

    {
        // The main window runs modally; its end ends the program.
        CMainDlg window;
        window.WatchDevices(services.Platform().Changes());
        InstallMeasurementHooks(&window);
        window.exec();
    }
    // A download still running must not reach the updater half done.
    services.StopUpdate();

    HandOverToUpdater(
        Paths.WorkFolder, Settings.AutoUpgrade, UpdateReady,
        std::string_view(reinterpret_cast<const char *>(UpdaterImage), UpdaterImage_size));
    return 0;
}
