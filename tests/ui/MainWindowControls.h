/*
 * Looks up the main window's controls by their dialog ids through FindControl and returns
 * references, so tests can use them directly. The tab bar is reached through the page tab host
 * rather than by an id of its own.
 */
#pragma once

#include "support/Controls.h"
#include "ui/CMainDlg.h"
#include "ui/CPageTabCtrl.h"
#include "ui/controls/CColorLabel.h"
#include "ui/controls/CHoverButton2.h"
#include "ui/controls/CMonthCalendar.h"
#include "ui/controls/CPercentBar.h"

#include <QTabBar>

// The controls of the main window, found by their dialog ids as a user's tool would.
inline CPageTabCtrl &TabHost(const CMainDlg &window)
{
    return FindControl<CPageTabCtrl>(window, CMainDlg::TabHostId);
}
inline QTabBar &TabBar(const CPageTabCtrl &host)
{
    // findChild searches all descendants recursively by default and returns the first QTabBar it
    // finds.
    return *host.findChild<QTabBar *>();
}
inline QTabBar &TabBar(const CMainDlg &window)
{
    // Searching from the tab host keeps the lookup to the bar inside that host.
    return TabBar(TabHost(window));
}
inline CColorLabel &Label(const CMainDlg &window, int id)
{
    return FindControl<CColorLabel>(window, id);
}
inline CMonthCalendar &Calendar(const CMainDlg &window)
{
    return FindControl<CMonthCalendar>(window, CMainDlg::CalendarId);
}
inline CHoverButton2 &PictureButton(const CMainDlg &window)
{
    return FindControl<CHoverButton2>(window, CMainDlg::PictureButtonId);
}
inline CPercentBar &ProgressBar(const CMainDlg &window)
{
    return FindControl<CPercentBar>(window, CMainDlg::ProgressBarId);
}
