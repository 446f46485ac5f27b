#pragma once

#include <string>

// The settings read once at start into program-wide values of the same names.
// A part that changes one writes its key at once.
struct SettingsValues {
    int Language = 0; // 0 English, 1 traditional Chinese, 2 simplified Chinese, 3 German,
                      // 4 French, 5 Spanish
    int ForceUpgrade = 0;
    int AutoUpgrade = 1;
    int AutoConfirm = 0;
    int UnitMode = 0; // 0 metric, 1 imperial
    int FetchingLog = 0;
    int ExtraEXE = 0;
    std::string ExtraEXEFileName;
    int Birthday = 20000201; // year * 10000 + month * 100 + day
    int Height = 0;          // centimetres
    int Weight = 0;          // grams
    int StepSize = 0;        // centimetres
    int SlightMoving = 0;    // steps per minute counted as rest
    int HourMode = 0;        // last written to the device: 0 24-hour, 1 12-hour
    int FineTune = 0;        // seconds per day last written to the device
};

extern SettingsValues Settings;
