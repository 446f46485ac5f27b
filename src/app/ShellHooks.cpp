/*
 * Keeps one set of hooks in a file-local object and routes each shortcut through Call, which does
 * nothing while the hook is empty. Install replaces the whole set. The shortcuts read the set anew
 * at each call, so a hook installed later takes effect on the next call.
 */
#include "app/ShellHooks.h"

namespace
{

ShellHooks installed;

template <class Hook, class... Arguments> void Call(const Hook &hook, Arguments &&...arguments)
{
    if (hook)
        hook(std::forward<Arguments>(arguments)...);
}

} // namespace

const ShellHooks &ShellHooks::Current()
{
    return installed;
}

void ShellHooks::Install(ShellHooks hooks)
{
    installed = std::move(hooks);
}

void SetStatusLine(std::u16string_view text)
{
    Call(installed.StatusLine, StatusText(text));
}

void SetStatusLineWithNames(std::u16string_view pattern, std::u16string_view names)
{
    // Only the first "%1" is replaced: "Saving %1 now" with the names "a.txt" marks the names at
    // code unit 7, 5 units long.
    const std::size_t at = pattern.find(u"%1");
    if (at == std::u16string_view::npos) {
        // Without "%1" the names are dropped and the pattern is shown as it is.
        SetStatusLine(pattern);
        return;
    }
    std::u16string text(pattern);
    text.replace(at, 2, names);
    // StatusText only views the local string, so a hook must copy whatever it keeps before it
    // returns.
    Call(installed.StatusLine, StatusText(text, at, names.size()));
}

void SetDeviceLabel(std::u16string_view text)
{
    Call(installed.DeviceLabel, text);
}

void PumpMessages()
{
    Call(installed.PumpMessages);
}

void NotifyDataChanged()
{
    Call(installed.DataChanged);
}

void NotifySettingsChanged()
{
    Call(installed.SettingsChanged);
}

void NotifyWindowSettingsChanged()
{
    Call(installed.WindowSettingsChanged);
}

void StartUpdate()
{
    Call(installed.StartUpdate);
}

void NotifyCollectionEnded()
{
    Call(installed.CollectionEnded);
}
