#include "app/ShellHooks.h"

ShellHooks Shell;

void SetStatusLine(std::u16string_view text)
{
    if (Shell.StatusLine)
        Shell.StatusLine(text);
}

void SetDeviceLabel(std::u16string_view text)
{
    if (Shell.DeviceLabel)
        Shell.DeviceLabel(text);
}

void PumpMessages()
{
    if (Shell.PumpMessages)
        Shell.PumpMessages();
}

void NotifyDataChanged()
{
    if (Shell.DataChanged)
        Shell.DataChanged();
}

void NotifySettingsChanged()
{
    if (Shell.SettingsChanged)
        Shell.SettingsChanged();
}

void NotifyWindowSettingsChanged()
{
    if (Shell.WindowSettingsChanged)
        Shell.WindowSettingsChanged();
}
