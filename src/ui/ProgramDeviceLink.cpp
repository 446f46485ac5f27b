/*
 * Keeps one DeviceLink for the whole program and re-points it, on every call, at the program-wide
 * state and the currently installed platform objects. The settings file and the step archive are
 * function statics, rebuilt only when their path or folder changes.
 */
#include "ui/ProgramDeviceLink.h"

#include "app/ProfileFile.h"
#include "app/WorkPaths.h"
#include "archive/StepArchive.h"
#include "device/RunCollection.h"
#include "platform/Desktop.h"
#include "platform/DiskInterfaces.h"
#include "platform/ScsiTransport.h"
#include "platform/Volumes.h"
#include "state/DeviceSettingsRecord.h"
#include "state/DeviceState.h"
#include "state/SettingsValues.h"
#include "state/SummaryMissions.h"

#include <optional>

DeviceLink &ProgramDeviceLink()
{
    static DeviceLink link;
    static std::optional<ProfileFile> settingsFile;
    static std::optional<StepArchive> archive;
    static std::filesystem::path archiveFolder;
    // The paths and the installed platform may change (tests, the simulator), so look
    // again each time.
    if (!settingsFile || settingsFile->Path() != Paths.SettingsPath)
        settingsFile.emplace(Paths.SettingsPath);
    if (!archive || archiveFolder != Paths.WorkFolder) {
        archive.emplace(Paths.WorkFolder);
        archiveFolder = Paths.WorkFolder;
    }
    link.State = &Device;
    link.Record = &DeviceSettings;
    link.Transport = &ScsiTransport::Current();
    link.Drives = &Volumes::Current();
    link.Disks = &DiskInterfaces::Current();
    // With no settings path, the link carries no settings file.
    link.SettingsFile = Paths.SettingsPath.empty() ? nullptr : &*settingsFile;
    link.Settings = &Settings;
    link.Summary = &Summary;
    link.Archive = &*archive;
    link.FetchLogPath = Paths.FetchLogPath;
    // StartCollection calls this function again, so the collection run gets the link as refreshed
    // at that moment.
    link.StartCollection = [] { RunCollection(ProgramDeviceLink()); };
    link.StartProgram = [](const std::string &path) {
        return Desktop::Current().StartProgram(path);
    };
    return link;
}
