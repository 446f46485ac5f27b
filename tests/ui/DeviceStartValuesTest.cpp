// The device settings record takes its start values when the main window opens.
#include "app/ProfileFile.h"
#include "app/SettingsValues.h"
#include "app/ShellHooks.h"
#include "app/WorkPaths.h"
#include "device/DeviceSettingsRecord.h"
#include "device/DeviceState.h"
#include "platform/Clock.h"
#include "support/TempDir.h"
#include "ui/CMainDlg.h"
#include "ui/CPageTabCtrl.h"
#include "ui/DeviceServices.h"

#include <gtest/gtest.h>

TEST(DeviceStartValues, MainWindowAppliesTheLastWrittenHourModeAndFineTune)
{
    const SettingsValues savedSettings = Settings;
    const DeviceState savedDevice = Device;
    const WorkPaths savedPaths = Paths;
    const DeviceSettingsRecord savedRecord = DeviceSettings;
    const ShellHooks savedShell = Shell;
    InstallDeviceServices(); // as the program does before its window opens
    TempDir folder;
    Paths = MakeWorkPaths(folder.Path());
    FakeClock clock;
    clock.Time = 1433320200;
    Clock::Install(&clock);
    ProfileFile profile(Paths.SettingsPath);
    profile.WriteString("LastChange", "FineTune", "-12");
    profile.WriteString("LastChange", "HourMode", "1");
    DeviceSettings.Sped = 7;
    DeviceSettings.LedPowerToHour = 3;
    {
        CMainDlg window;
        EXPECT_EQ(DeviceSettings.TAdj, -12);
        EXPECT_EQ(DeviceSettings.TAdjSuggested, -12);
        EXPECT_EQ(DeviceSettings.HMod, 1);
        EXPECT_EQ(DeviceSettings.LedPowerFromHour, 8);
        EXPECT_EQ(DeviceSettings.LedPowerToHour, 18);
        // The device reset before them gave the display fields their defaults, which
        // the maintenance and factory pages send; the start values leave them so.
        EXPECT_EQ(DeviceSettings.Sped, DefaultSped);
        EXPECT_EQ(DeviceSettings.Disp, DefaultDisp);
        EXPECT_EQ(DeviceSettings.UPic[0], 0xFF);
    }
    Clock::Install(nullptr);
    CPageTabCtrl::SetPageFactory(nullptr);
    Settings = savedSettings;
    Device = savedDevice;
    Paths = savedPaths;
    DeviceSettings = savedRecord;
    Shell = savedShell;
}
