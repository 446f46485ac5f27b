#pragma once

#include <functional>
#include <string>
#include <string_view>

// What the device, import and update code may ask of the main window without seeing
// it. The main window fills the first group while it is open; the program's wiring
// fills the second. A hook that is not filled does nothing, so the core runs without
// any window.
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

    // Filled by the wiring of the online update: starts the update thread.
    std::function<void()> StartUpdate;

    // The hooks in use.
    static const ShellHooks &Current();
    // Replaces the hooks in use; ShellHooks{} empties them all.
    static void Install(ShellHooks hooks);
};

// Shortcuts that do nothing while the hook is empty.
void SetStatusLine(std::u16string_view text);
void SetDeviceLabel(std::u16string_view text);
void PumpMessages();
void NotifyDataChanged();
void NotifySettingsChanged();
void NotifyWindowSettingsChanged();
void StartUpdate();
