#pragma once

// Reads the settings file into the program-wide values when the main window opens.
// localeLanguage is the language the system locale asks for; the key Language replaces
// it when present.
void ReadSettingsAtStart(int localeLanguage);
