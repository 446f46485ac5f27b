#pragma once

// Makes assistive technology see the program's own controls through their interfaces:
// the month calendar (CMonthCalendarAccessible), the progress bar (CPercentBarAccessible)
// and the pages and windows (CBitmapPageAccessible). Installed by the first call; later
// calls do nothing.
void InstallAccessibleControls();
