#pragma once

#include <QWidget>

class CColorLabel;
class CPageTabCtrl;
class CPercentBar;

// The main window's program-wide parts. Set while the main window exists, null before
// and after it.
extern QWidget *MainWindow;      // set by the tab host when it creates the pages
extern CPageTabCtrl *TabHost;    // the tab host with the six pages
extern CColorLabel *StatusLine;  // progress texts of the device parts
extern CColorLabel *DeviceLabel; // names the device in use
extern CPercentBar *ProgressBar; // the status bar the update thread fills
