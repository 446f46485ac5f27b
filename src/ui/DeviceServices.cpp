#include "ui/DeviceServices.h"

#include "app/ShellHooks.h"
#include "device/DeviceChange.h"
#include "device/DeviceLink.h"
#include "device/ForgetDevice.h"
#include "device/ScanForDevice.h"
#include "device/TestDrive.h"

#include <QDesktopServices>
#include <QProcess>
#include <QString>
#include <QUrl>

#include <filesystem>
#include <unistd.h>

namespace
{

bool OpenWithDesktop(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

std::function<bool(const QUrl &)> &DocumentOpener()
{
    static std::function<bool(const QUrl &)> opener = OpenWithDesktop;
    return opener;
}

} // namespace

void SetDocumentOpener(std::function<bool(const QUrl &)> opener)
{
    DocumentOpener() = opener ? std::move(opener) : OpenWithDesktop;
}

bool StartDetachedProgram(const std::string &path)
{
    std::error_code ec;
    const std::filesystem::path file(path);
    if (path.empty() || !std::filesystem::exists(file, ec))
        return false;
    const QString name = QString::fromStdString(path);
    const bool executable =
        std::filesystem::is_regular_file(file, ec) && ::access(file.c_str(), X_OK) == 0;
    if (executable && QProcess::startDetached(name, {}))
        return true;
    // A document, a script without its run bit, or a file with a run bit that is no
    // program (as on a FAT stick): the desktop opens it with its program for the type.
    return DocumentOpener()(QUrl::fromLocalFile(name));
}

void InstallDeviceServices()
{
    ProgramDeviceLink().StartProgram = StartDetachedProgram;
    Shell.ScanForDevice = [] { ScanForDevice(ProgramDeviceLink()); };
    Shell.ForgetDevice = [] { ForgetDevice(ProgramDeviceLink()); };
    Shell.DeviceChange = [](const HotplugEvent &change) {
        OnDeviceChange(ProgramDeviceLink(), change);
    };
    Shell.CloseDevice = [] { ReleaseDeviceHandle(ProgramDeviceLink(), false); };
}
