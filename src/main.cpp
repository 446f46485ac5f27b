// Stridon 2: the desktop companion of the Q7 wrist pedometer.
#include "app/AppConstants.h"
#include "app/HandOverToUpdater.h"
#include "app/SettingsValues.h"
#include "app/StartUp.h"
#include "app/UpdateReady.h"
#include "app/WorkPaths.h"
#include "platform/sim/PlatformLayer.h"
#include "ui/CMainDlg.h"
#include "ui/DeviceServices.h"
#include "ui/DialogUnits.h"
#include "ui/MeasurementHooks.h"
#include "ui/UpdateService.h"
#include "update/VersionReport.h"
#include "update/checks/BuiltInUpdateKey.h"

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
    const std::unique_ptr<PlatformLayer> platform = PlatformLayer::FromEnvironment();
    InstallDeviceServices();
    InstallUpdateService();

    {
        // The main window runs modally; its end ends the program.
        CMainDlg window;
        window.WatchDevices(platform->Changes());
        InstallMeasurementHooks(&window);
        window.exec();
    }
    StopUpdateService();

    HandOverToUpdater(
        Paths, Settings.AutoUpgrade, UpdateReady,
        std::string_view(reinterpret_cast<const char *>(UpdaterImage), UpdaterImage_size));
    return 0;
}
