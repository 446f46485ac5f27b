#include "device/RunCollection.h"

#include "app/AddedTexts.h"
#include "app/DialogService.h"
#include "app/MessageCatalogue.h"
#include "app/Msg.h"
#include "app/ProfileFile.h"
#include "app/ShellHooks.h"
#include "archive/AppendFetchLog.h"
#include "archive/ImportContext.h"
#include "archive/ImportDayFiles.h"
#include "archive/ImportDevicePages.h"
#include "archive/ImportDeviceRecords.h"
#include "device/ClockFile.h"
#include "device/CollectedDevices.h"
#include "device/DeviceChange.h"
#include "device/FindRootFile.h"
#include "device/MarkerFile.h"
#include "device/RunExternalTool.h"
#include "device/ScanForDevice.h"
#include "device/StatusRead.h"
#include "platform/Clock.h"
#include "platform/ScsiTransport.h"
#include "platform/Volumes.h"
#include "state/AppConstants.h"
#include "state/DeviceState.h"
#include "state/SettingsValues.h"

#include <cstdio>

namespace
{

std::u16string Widen(std::string_view text)
{
    std::u16string out;
    for (unsigned char c : text)
        out.push_back(c);
    return out;
}

void ShowMessage(const std::u16string &text)
{
    DialogService::Message(text, Widen(ProgramName), MessageOkOnly | MessageIconInformation);
}

// A file device keeps the marker, so it is found again when its day files are gone.
void EnsureMarkerFile(const std::filesystem::path &root, char drive)
{
    if (root.empty())
        return;
    if (std::FILE *file = std::fopen(FindRootFile(root, MarkerFileName).c_str(), "rb")) {
        std::fclose(file);
        return;
    }
    WriteMarkerFile(root, drive, MarkerForm::Collection); // a failure is ignored
}

// The status line when the archive could not take what the device holds.
std::u16string ArchiveNotWrittenText(int language, const std::string &reason)
{
    std::u16string text = GetAddedText(language, AddedText::ArchiveNotWritten);
    const auto at = text.find(u"%1");
    if (at != std::u16string::npos)
        text.replace(at, 2, Widen(reason));
    return text;
}

bool AskToCollect(char drive, int language)
{
    DialogRequest request;
    request.Kind = DialogKind::Question;
    request.Title = GetMessageText(language, Msg::DataCollection);
    request.Text = WithDriveLetter(GetMessageText(language, Msg::CollectQuestion), drive);
    request.Topic = CollectQuestionTopic;
    return DialogService::Ask(request).Result == Answer::Yes;
}

} // namespace

std::u16string DeviceLabelText(char drive, int language)
{
    std::u16string label = Widen(ModelCode) + u" " + GetMessageText(language, Msg::AppName);
    if (drive != '*')
        label += WithDriveLetter(u" (%c:)", drive);
    return label;
}

void RunCollection(DeviceLink &link)
{
    DeviceState &state = *link.State;
    if (state.CurrentDrive == state.CollectingDrive)
        return; // a run for this device is in progress
    if (state.CollectionActive) {
        // Another device: it is collected once the run in progress has ended.
        state.RescanPending = true;
        return;
    }
    // The window is closed: the program ends as soon as the run in progress is done,
    // and a device found meanwhile is neither asked about nor collected.
    if (DialogService::Ending())
        return;

    // Found again by a later search while it stays plugged in: it was asked about, and
    // its clock shown, once.
    if (WasCollected(state, state.CurrentDrive, DiskBelow(link, state.CurrentDrive))) {
        SetDeviceLabel(DeviceLabelText(state.CurrentDrive, link.Language()));
        return;
    }

    // The device as it is now; handlers that run inside this run may change the state.
    const char drive = state.CurrentDrive;
    const std::string diskPath = DiskBelow(link, drive);
    const bool vendor = state.VendorDevice;
    const bool holdsData = state.DeviceHoldsData;
    const char variant = state.VariantLetter;
    const int handle = vendor ? state.DeviceHandle : InvalidDeviceHandle;

    const int language = link.Language();
    SetDeviceLabel(DeviceLabelText(drive, language));
    state.CollectingDrive = drive;
    state.CollectionActive = true;
    state.CollectingHandle = handle;
    state.CollectingVendor = vendor;
    state.CollectingDisk = diskPath;
    // Marked now, so that unplugging it while this run waits is noticed.
    MarkCollected(state, drive, diskPath);

    // A disk pulled while the question waits or the window runs is forgotten (the run's
    // drive cleared), and the next disk plugged in may get the same letter: the answer,
    // and all that follows, were for the disk that went. A vendor device's run keeps its
    // own handle, which no letter names: it goes on while the disk is plugged in, also
    // when it was mounted or unmounted meanwhile.
    const auto ourDisk = [&] { return CollectingDevicePresent(link); };
    const bool collect =
        (!vendor || holdsData) && (link.Settings->AutoConfirm || AskToCollect(drive, language));
    if (collect && ourDisk()) {
        SetStatusLine(WithDriveLetter(u" Collecting data from Disk-%c:", drive));
        PumpMessages();
    }
    if (collect && ourDisk()) { // again: the window ran
        ImportContext context{*link.Archive,  *link.SettingsFile, *link.Summary,
                              *link.Settings, ShowMessage,        [] { PumpMessages(); }};
        ImportResult result;
        if (vendor && variant == 'E')
            result = ImportDeviceRecords(*link.Transport, handle, context);
        else if (vendor)
            result = ImportDevicePages(*link.Transport, handle, context);
        else
            result = ImportDayFiles(link.Drives->RootPath(drive), context);
        const bool takenOver = vendor ? result.Steps != 0 : result.Files != 0;

        // The report page forgets its build cache on this and rebuilds from the archive.
        NotifyDataChanged();
        SetStatusLine(WithDriveLetter(u" >>> Collecting %c: Complete <<<", drive));
        if (!result.ArchiveError.empty())
            SetStatusLine(ArchiveNotWrittenText(language, result.ArchiveError));
        PumpMessages();

        if (takenOver) {
            if (link.Settings->FetchingLog) {
                FetchLogSources sources;
                sources.LogPath = link.FetchLogPath;
                sources.SettingsFile = link.SettingsFile;
                sources.Settings = link.Settings;
                sources.Summary = link.Summary;
                sources.Time = link.Time;
                AppendFetchLog(sources, result.Steps, result.Minutes);
            }
            if (link.Settings->ExtraEXE) {
                const Clock &clock = link.Time ? *link.Time : Clock::Current();
                RunExternalTool(link.Settings->ExtraEXEFileName, clock.TickCount(),
                                link.StartProgram);
            }
        }
    }

    if (!vendor && ourDisk())
        EnsureMarkerFile(link.Drives->RootPath(drive), drive);

    // Its settings. A device pulled during the run is not talked to any more: they are
    // read when it is plugged in again.
    if (ourDisk()) {
        if (vendor) {
            // The status read uses the run's own device, even if the state moved on.
            DeviceState device = state;
            device.CurrentDrive = drive;
            device.VariantLetter = variant;
            device.DeviceHandle = handle;
            StatusRead(*link.Transport, device, *link.Record, language, ShowMessage);
        } else {
            ReadClockFile(link.Drives->RootPath(drive), *link.Record);
        }
    }

    state.DeviceSeen = true;
    state.CollectingDrive = 0;
    state.CollectionActive = false;
    // The device was dropped during the run: its handle is closed now that the run is
    // done with it.
    if (state.CollectingHandle != InvalidDeviceHandle &&
        state.CollectingHandle != state.DeviceHandle)
        link.Transport->CloseHandle(state.CollectingHandle);
    state.CollectingHandle = InvalidDeviceHandle;
    state.CollectingVendor = false;
    state.CollectingDisk.clear();
    NotifyDataChanged();
    NotifyCollectionEnded();

    // Devices that came during the run; when a notification is still being handled, it
    // takes care of them once its handlers are done.
    if (state.DeviceChangeDepth == 0)
        RunPendingDeviceWork(link);
}
