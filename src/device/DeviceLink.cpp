#include "device/DeviceLink.h"

#include "app/ProfileFile.h"
#include "app/SettingsValues.h"
#include "app/WorkPaths.h"
#include "archive/StepArchive.h"
#include "archive/SummaryMissions.h"
#include "device/DeviceSettingsRecord.h"
#include "device/DeviceState.h"
#include "device/RunCollection.h"
#include "platform/DiskInterfaces.h"
#include "platform/ScsiTransport.h"
#include "platform/Volumes.h"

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
    link.Drives = &CurrentVolumes();
    link.Disks = &CurrentDiskInterfaces();
    link.SettingsFile = Paths.SettingsPath.empty() ? nullptr : &*settingsFile;
    link.Settings = &Settings;
    link.Summary = &Summary;
    link.Archive = &*archive;
    link.FetchLogPath = Paths.FetchLogPath;
    if (!link.StartCollection)
        link.StartCollection = [] { RunCollection(ProgramDeviceLink()); };
    return link;
}

std::u16string WithDriveLetter(std::u16string_view text, char letter)
{
    std::u16string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'%' && i + 1 < text.size() && text[i + 1] == u'c') {
            out.push_back(static_cast<unsigned char>(letter));
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}
