#pragma once

#include "app/ProfileFile.h"
#include "app/SettingsSchema.h"
#include "app/WorkPaths.h"
#include "platform/Clock.h"
#include "state/DeviceState.h"
#include "state/SettingsValues.h"
#include "support/ProgramStateGuard.h"
#include "support/RecordingDesktop.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

// A fresh working folder, a clock at 2015-06-03 08:30 UTC and a desktop that records
// what it was asked to open: what a test of the main window starts from.
struct MainWindowFixture : ::testing::Test {
    MainWindowFixture()
    {
        Settings = SettingsValues{};
        Device = DeviceState{};
        Paths = MakeWorkPaths(folder.Path());
        clock.Time = 1433320200;
        Clock::Install(&clock);
    }
    // Height, weight and step length, so that the window opens on the report page.
    void CompleteProfile()
    {
        ProfileFile profile(Paths.SettingsPath);
        profile.WriteString(Ini::Personal, Ini::Height, "175");
        profile.WriteString(Ini::Personal, Ini::WeightGrams, "70000");
        profile.WriteString(Ini::Personal, Ini::StepSize, "70");
    }
    void SetLanguage(int language)
    {
        ProfileFile(Paths.SettingsPath).WriteInt(Ini::Advance, Ini::Language, language);
    }

    ProgramStateGuard guard;
    TempDir folder;
    FakeClock clock;
    RecordingDesktop desktop;
};
