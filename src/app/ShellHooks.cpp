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

int SendToTabHost(int message)
{
    return Shell.SendToTabHost ? Shell.SendToTabHost(message) : 0;
}

int SendToMainWindow(int message)
{
    return Shell.SendToMainWindow ? Shell.SendToMainWindow(message) : 0;
}
