#pragma once

#include "platform/Hotplug.h"
#include "ui/CBitmapPage.h"

#include <QIcon>
#include <QUrl>
#include <functional>

class CColorLabel;
class CHoverButton2;
class CMonthCalendar;
class CPageTabCtrl;
class CPercentBar;
class QTimer;

// The main window: the tab host with the six pages, the month calendar that picks the
// selected date, the clock, the device label, the picture button, the status line and
// the status bar. Closing it ends the program.
class CMainDlg : public CBitmapPage
{
    Q_OBJECT
public:
    explicit CMainDlg(QWidget *parent = nullptr);
    ~CMainDlg() override;

    // Sets the title and the device label from the current language and device.
    void RenewTitle();
    // Runs every pending event of the user-interface thread.
    static void PumpMessages();
    // The timers: 1 the clock (every 500 ms), 99 the first device search (once).
    void OnTimer(int id);
    // A device-change notification, passed on to device discovery.
    void OnDeviceChange(const HotplugEvent &change);
    // Delivers the notifications of changes to OnDeviceChange from now on.
    void WatchDevices(Hotplug &changes);
    // The picture button: opens the home page in the two Chinese languages only.
    void OpenHomePage();

    // A setting, the language or the device changed: renews the title, the device label
    // and the calendar's language.
    void SettingsChanged() override;

    CPageTabCtrl *TabHost() const { return m_tabHost; }
    CColorLabel *ClockLabel() const { return m_clockLabel; }
    CColorLabel *DeviceLabel() const { return m_deviceLabel; }
    CColorLabel *StatusLine() const { return m_statusLine; }
    CHoverButton2 *PictureButton() const { return m_pictureButton; }
    CMonthCalendar *Calendar() const { return m_calendar; }
    CPercentBar *ProgressBar() const { return m_progressBar; }
    bool FirstSearchPending() const;

    // The address the picture button opens.
    static const char HomePageAddress[];
    // How an address is opened; tests record it instead.
    static void SetUrlOpener(std::function<bool(const QUrl &)> opener);

private:
    void CreateControls();
    void OnDateSelected(bool notify);
    void ApplyCalendarLanguage();

    QString m_title;
    CHoverButton2 *m_pictureButton = nullptr;
    CColorLabel *m_clockLabel = nullptr;
    CColorLabel *m_deviceLabel = nullptr;
    CColorLabel *m_statusLine = nullptr;
    CPageTabCtrl *m_tabHost = nullptr;
    CPercentBar *m_progressBar = nullptr;
    CMonthCalendar *m_calendar = nullptr;
    QIcon m_icon;
    QTimer *m_clockTimer = nullptr;
    QTimer *m_searchTimer = nullptr;
    int m_lastHour = -1;
    int m_lastMinute = -1;
};
