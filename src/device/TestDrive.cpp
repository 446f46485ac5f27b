#include "device/TestDrive.h"

#include "app/ProfileFile.h"
#include "app/SettingsSchema.h"
#include "app/ShellHooks.h"
#include "device/CollectedDevices.h"
#include "device/InquiryMatch.h"
#include "platform/CoreLog.h"
#include "platform/ScsiTransport.h"
#include "platform/Volumes.h"
#include "state/DeviceState.h"

#include <array>
#include <filesystem>

namespace fs = std::filesystem;

namespace
{

// The first 36 bytes are the device's answer; the rest stays zero, so the text the
// match reads always ends inside the buffer.
using InquiryBuffer = std::array<uint8_t, 128>;

void TakeIdentity(DeviceState &state, const InquiryIdentity &identity)
{
    state.VendorDevice = true;
    state.VariantLetter = identity.VariantLetter;
    state.DisplayMode = 1; // memory only
    state.DeviceHoldsData = identity.HoldsData;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

size_t CharacterCount(const std::string &utf8)
{
    size_t count = 0;
    for (unsigned char c : utf8)
        count += (c & 0xC0) != 0x80;
    return count;
}

// A day file in the root: not a folder, the given extension (any case), and a name of
// exactly 12 characters ("20150527.txt").
bool HasDayFile(const fs::path &root, std::string_view extension)
{
    std::error_code ec;
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() < extension.size() ||
            !EqualsNoCase(std::string_view(name).substr(name.size() - extension.size()), extension))
            continue;
        std::error_code typeEc;
        if (it->is_directory(typeEc))
            continue;
        if (CharacterCount(name) == 12)
            return true;
    }
    return false;
}

bool HasMarkerFile(const fs::path &root)
{
    std::error_code ec;
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (!EqualsNoCase(it->path().filename().string(), "VUDEVAZO.DAT"))
            continue;
        if (std::FILE *file = std::fopen(it->path().c_str(), "rb")) {
            std::fclose(file);
            return true;
        }
    }
    return false;
}

void WriteDisplayMode(DeviceLink &link, int mode)
{
    link.State->DisplayMode = mode;
    if (link.SettingsFile)
        link.SettingsFile->WriteString(Ini::Advance, Ini::DisplayMode, Ini::FormatFlag(mode != 0));
}

} // namespace

void ReleaseDeviceHandle(DeviceLink &link, bool unlock)
{
    DeviceState &state = *link.State;
    if (state.DeviceHandle == InvalidDeviceHandle)
        return;
    // The collection run in progress keeps its handle; it closes it when it ends.
    if (state.DeviceHandle != state.CollectingHandle) {
        if (unlock)
            link.Transport->UnlockVolume(state.DeviceHandle);
        link.Transport->CloseHandle(state.DeviceHandle);
    }
    state.DeviceHandle = InvalidDeviceHandle;
}

bool TestDrive(DeviceLink &link, char letter)
{
    DeviceState &state = *link.State;
    state.VariantLetter = 0;
    const std::string root{letter, ':', '\\'};
    if (link.Drives->DriveType(root) != DriveRemovable)
        return false;

    InquiryBuffer answer{};
    link.Transport->Inquiry(letter, answer);
    if (auto identity = MatchInquiry(answer)) {
        TakeIdentity(state, *identity);
        ReleaseDeviceHandle(link, true);
        const int handle = link.Transport->OpenVolume(letter);
        if (handle == InvalidDeviceHandle) {
            CoreLog::Report(LogArea::Device, std::string("the volume of the device at ") + letter +
                                                 ": could not be opened");
            state.VendorDevice = false;
            return false;
        }
        state.DeviceHandle = handle;
        // Only the handle is opened; no lock command goes to the device. A device
        // collected since it was plugged in is only found again: the status line keeps
        // what its collection said (a failure above all).
        if (!WasCollected(state, letter, DiskBelow(link, letter))) {
            SetStatusLine(WithDriveLetter(u" Lock Volumn %c:", letter));
            SetStatusLine(WithDriveLetter(u" Lock %c: Complete", letter));
        }
        return true;
    }

    const fs::path folder = link.Drives->RootPath(letter);
    if (folder.empty())
        return false;
    bool fileDevice = false;
    if (HasDayFile(folder, ".txt")) {
        WriteDisplayMode(link, 0);
        fileDevice = true;
    } else if (HasDayFile(folder, ".PSO")) {
        WriteDisplayMode(link, 1);
        fileDevice = true;
    } else {
        fileDevice = HasMarkerFile(folder);
    }
    if (fileDevice) {
        // A vendor-command device found before must not lend this one its identity.
        state.VendorDevice = false;
        state.DeviceHoldsData = false;
    }
    return fileDevice;
}

bool TestDiskInterface(DeviceLink &link, const std::string &path)
{
    DeviceState &state = *link.State;
    state.VariantLetter = 0;
    if (link.Drives->DriveType(path) != DriveNoRootDir)
        return false;
    InquiryBuffer answer{};
    link.Transport->Inquiry(path, answer);
    auto identity = MatchInquiry(answer);
    if (!identity)
        return false;
    TakeIdentity(state, *identity);
    ReleaseDeviceHandle(link, true);
    const int handle = link.Transport->OpenDevicePath(path);
    if (handle == InvalidDeviceHandle) {
        CoreLog::Report(LogArea::Device, "the device at " + path + " could not be opened");
        state.VendorDevice = false;
        state.VariantLetter = 0;
        return false;
    }
    state.DeviceHandle = handle;
    return true;
}
