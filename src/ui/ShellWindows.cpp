/*
 * Defines the main window's program-wide pointers, each null until set.
 */
#include "ui/ShellWindows.h"

QWidget *MainWindow = nullptr;
CPageTabCtrl *TabHost = nullptr;
CColorLabel *StatusLine = nullptr;
CColorLabel *DeviceLabel = nullptr;
CPercentBar *ProgressBar = nullptr;
