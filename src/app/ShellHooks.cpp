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
    Call(installed.StatusLine, text);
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
