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
#include "ui/ProgramStyle.h"
#include "update/VersionReport.h"
#include "updater/InstalledByPackageManager.h"
#include "updater/checks/BuiltInUpdateKey.h"

#include "AfterFirstPaint.h"
#include "ArgumentBytes.h"
#include "CommandLineExport.h"
#include "ExitHandOver.h"
#include "FaultHooks.h"
#include "MeasurementHooks.h"
#include "ProgramCommandLine.h"
#include "ProgramServices.h"
#include "UpdateNetModule.h"

#include <QApplication>

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

// The updater program and the update's network module, embedded by the build.
extern const unsigned char UpdaterImage[];
extern const std::size_t UpdaterImage_size;
extern const unsigned char UpdateNetModuleImage[];
extern const std::size_t UpdateNetModuleImage_size;

namespace
{

int Refuse(const std::string &why)
{
    std::fprintf(stderr, "stridon2: %s\n", why.c_str());
    return 1;
}

// --help, --version and --export-csv: answered without a window or a display.
int RunWithoutDisplay(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // --version prints the name and version as any Qt program does, here with the
    // program file's version, build stamp and update key below it.
    std::error_code ec;
    const std::string report =
        VersionReport(std::filesystem::read_symlink("/proc/self/exe", ec), BuiltInUpdateKey(),
                      BuiltInKeyIsTestKey(), RunningProgramIsPackaged());
    const std::string name = ProgramName;
    QCoreApplication::setApplicationName(QString::fromStdString(name));
    QCoreApplication::setApplicationVersion(
        QString::fromStdString(report.substr(name.size() + 1)).trimmed());
    ProgramCommandLine commandLine;
    const ProgramOptions options = commandLine.Process(ArgumentTexts(argc, argv));
    if (!options.Error.empty())
        return Refuse(options.Error);
    return RunCommandLineExport(options);
}

} // namespace

int main(int argc, char **argv)
{
    if (RunsWithoutDisplay(argc, argv))
        return RunWithoutDisplay(argc, argv);
    QApplication app(argc, argv);
    // Lets the desktop match the window with the menu entry (and its icon).
    QGuiApplication::setDesktopFileName(QStringLiteral("com.example.Stridon2"));
    {
        ProgramCommandLine commandLine;
        // QApplication has taken its own options (-platform ...) out of argv.
        const ProgramOptions options = commandLine.Process(ArgumentTexts(argc, argv));
        if (!options.Error.empty())
            return Refuse(options.Error);
        if (!options.WorkFolder.empty()) {
            if (const FileResult entered =
                    EnterWorkFolder(options.WorkFolder, options.UserData ? FolderAccess::UserOnly
                                                                         : FolderAccess::Usual);
                !entered)
                return Refuse("the working folder cannot be used: " + entered.What);
        }
    }
    // Every window lays out in dialog units of this font; widgets made inside Qt's own
    // controls share it instead of loading the desktop's default font as well.
    QApplication::setFont(DialogUnits::DialogFont());
    QApplication::setStyle(new ProgramStyle);
    if (!StartUp(Paths)) {
        std::fprintf(stderr, "%s: the current folder cannot be found.\n", ProgramName);
        return 1;
    }
    ProgramServices services;
    InstallUpdateNetModule(std::string_view(reinterpret_cast<const char *>(UpdateNetModuleImage),
                                            UpdateNetModuleImage_size));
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
        // Devices are watched from the first frame on: the first device search runs
        // half a second after start anyway, and the window appears sooner.
        RunAfterFirstPaint(
            &window, [&window, &services] { window.WatchDevices(services.Platform().Changes()); });
        InstallMeasurementHooks(&window);
        window.exec();
    }
    // A download still running must not reach the updater half done.
    services.StopUpdate();

    ExitHandOver(RunningProgramIsPackaged(), Paths.WorkFolder, Settings.AutoUpgrade, UpdateReady,
                 std::string_view(reinterpret_cast<const char *>(UpdaterImage), UpdaterImage_size));
    return 0;
}
