#include "ui/DeviceServices.h"

#include "app/ShellHooks.h"
#include "device/DeviceChange.h"
#include "device/DeviceLink.h"
#include "device/ForgetDevice.h"
#include "device/ScanForDevice.h"
#include "device/TestDrive.h"

#include <QProcess>
#include <QString>

bool StartDetachedProgram(const std::string &path)
{
    return QProcess::startDetached(QString::fromStdString(path), {});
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
