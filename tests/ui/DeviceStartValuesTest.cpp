// The device settings record takes its start values when the main window opens.
#include "app/ProfileFile.h"
#include "app/WorkPaths.h"
#include "platform/Clock.h"
#include "state/DeviceSettingsRecord.h"
#include "state/DeviceState.h"
#include "state/SettingsValues.h"
#include "support/ProgramStateGuard.h"
#include "support/TempDir.h"
#include "ui/CMainDlg.h"

#include <gtest/gtest.h>

TEST(DeviceStartValues, MainWindowAppliesTheLastWrittenHourModeAndFineTune)
{
    const ProgramStateGuard guard;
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
}
