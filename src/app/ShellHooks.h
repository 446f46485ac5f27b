#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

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
    // Runs the factory set-up dialog modally and returns when it was closed; the
    // maintenance page opens it.
    std::function<void()> FactoryDialog;

    // Filled by the program's wiring.
    // Starts the update thread.
    std::function<void()> StartUpdate;

    // The hooks in use.
    static const ShellHooks &Current();
    // Replaces the hooks in use; ShellHooks{} empties them all.
    static void Install(ShellHooks hooks);
    // Replaces one hook, keeping the others.
    template <class Hook>
    static void Install(Hook ShellHooks::*hook, std::type_identity_t<Hook> value)
    {
        ShellHooks hooks = Current();
        hooks.*hook = std::move(value);
        Install(std::move(hooks));
    }
};

// Shortcuts that do nothing while the hook is empty.
void SetStatusLine(std::u16string_view text);
void SetDeviceLabel(std::u16string_view text);
void PumpMessages();
void NotifyDataChanged();
void NotifySettingsChanged();
void NotifyWindowSettingsChanged();
void StartUpdate();
