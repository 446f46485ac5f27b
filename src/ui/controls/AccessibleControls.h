#pragma once

// Makes assistive technology see the program's own controls through their interfaces:
// the month calendar (CMonthCalendarAccessible) and the progress bar
// (CPercentBarAccessible). Installed by the first call; later calls do nothing.
void InstallAccessibleControls();
