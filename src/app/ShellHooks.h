#pragma once

#include "platform/Hotplug.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// What the device and import code may ask of the main window without seeing it. The
// main window fills the first group while it is open; device discovery fills the second.
// A hook that is not filled does nothing, so the core runs without any window.
struct ShellHooks {
    // Filled by the main window.
    std::function<void(std::u16string_view)> StatusLine;  // text of the status line
    std::function<void(std::u16string_view)> DeviceLabel; // text of the device label
    std::function<void()> PumpMessages;                   // let pending events run
    // The tab host tells every page that the archive or the device state changed.
    std::function<void()> DataChanged;
    // The tab host tells every page that a setting, the language or the device changed.
    std::function<void()> SettingsChanged;
    // The main window renews its title, device label and calendar after such a change.
    std::function<void()> WindowSettingsChanged;
    // Runs the factory set-up dialog modally and returns when it was closed; the
    // maintenance page opens it. Empty while the program has no such dialog.
    std::function<void()> FactoryDialog;

    // Filled by the online update: starts the update thread.
    std::function<void()> StartUpdate;

    // Filled by device discovery.
    std::function<void()> ScanForDevice; // the first device search, once after start
    std::function<void()> ForgetDevice;  // reset of the device state at start
    std::function<void()> CloseDevice;   // closes DeviceHandle when the window goes
    // A device-change notification as the main window receives it.
    std::function<void(const HotplugEvent &)> DeviceChange;
};

extern ShellHooks Shell;

// Shortcuts that do nothing while the hook is empty.
void SetStatusLine(std::u16string_view text);
void SetDeviceLabel(std::u16string_view text);
void PumpMessages();
void NotifyDataChanged();
void NotifySettingsChanged();
void NotifyWindowSettingsChanged();
