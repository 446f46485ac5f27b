#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

// A text for the status line. The names put into it (a list of files), when it has any,
// are the code units [NamesFrom, NamesFrom + NamesLength): a line too narrow for the whole
// text shortens them first, so that the words around them stay readable.
struct StatusText {
    StatusText(std::u16string_view text, std::size_t namesFrom = 0, std::size_t namesLength = 0)
        : Text(text), NamesFrom(namesFrom), NamesLength(namesLength)
    {
    }
    // Hooks that only want the text take it as it is.
    operator std::u16string_view() const { return Text; }

    std::u16string_view Text;
    std::size_t NamesFrom;
    std::size_t NamesLength;
};

// What the device, import and update code may ask of the main window without seeing
// it. The main window fills the first group while it is open; the program's wiring
// fills the second. A hook that is not filled does nothing, so the core runs without
// any window.
struct ShellHooks {
    // Filled by the main window.
    std::function<void(const StatusText &)> StatusLine;   // text of the status line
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
    // A collection run has ended (the program's fault hooks count them).
    std::function<void()> CollectionEnded;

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
// The pattern with the names in place of its "%1", the names marked as the part to shorten.
void SetStatusLineWithNames(std::u16string_view pattern, std::u16string_view names);
void SetDeviceLabel(std::u16string_view text);
void PumpMessages();
void NotifyDataChanged();
void NotifySettingsChanged();
void NotifyWindowSettingsChanged();
void StartUpdate();
void NotifyCollectionEnded();
