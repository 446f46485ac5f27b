#pragma once

#include "platform/Hotplug.h"
#include "ui/CBitmapPage.h"
#include "ui/CPageTabCtrl.h"

#include <QIcon>

class CColorLabel;
class CHoverButton2;
class CMonthCalendar;
class CPercentBar;
class QTimer;

// The main window: the tab host with the six pages, the month calendar that picks the
// selected date, the clock, the device label, the picture button, the status line and
// the status bar. Closing it ends the program.
class CMainDlg : public CBitmapPage
{
    Q_OBJECT
public:
    // Dialog ids of the controls (their object names).
    enum ControlId {
        TabHostId = 1285,
        StatusLineId = 1278,
        DeviceLabelId = 1323,
        PictureButtonId = 2025,
        CalendarId = 1270,
        ClockLabelId = 1310,
        ProgressBarId = 1400,
    };

    // The tab host gets its pages from `pages`; empty: the program's own pages.
    explicit CMainDlg(QWidget *parent = nullptr, CPageTabCtrl::PageFactory pages = {});
    ~CMainDlg() override;

    // Sets the title and the device label from the current language and device.
    void RenewTitle();
    // Runs every pending event of the user-interface thread.
    static void PumpMessages();
    // The timers: 1 the clock (every 500 ms), 99 the first device search (once).
    void OnTimer(int id);
    // A device-change notification, passed on to device discovery, or to the factory
    // set-up while it is open.
    void OnDeviceChange(const HotplugEvent &change);
    // Runs the factory set-up dialog modally over this window.
    void RunFactoryDialog();
    // Delivers the notifications of changes to OnDeviceChange from now on.
    void WatchDevices(Hotplug &changes);
    // The picture button: opens the home page in the two Chinese languages only.
    void OpenHomePage();

    // A setting, the language or the device changed: renews the title, the device label
    // and the calendar's language.
    void SettingsChanged() override;

    // Ends the window, and with it the program: from here on nothing more is shown.
    void done(int result) override;

    bool FirstSearchPending() const;

    // The status bar of the main window while one is open, else nullptr: the online
    // update reports there.
    static CPercentBar *OpenStatusBar();
    // The status bar's text is catalogue text `index` followed by `mark`, and follows
    // every later change of the language; -1: a text of its own, left as it is.
    void SetStatusBarCatalogueText(int index, const QString &mark = {});

    // The address the picture button opens.
    static const char HomePageAddress[];

signals:
    // After every change of settings: the language now in use.
    void LanguageChosen(int language);

private:
    void CreateControls(CPageTabCtrl::PageFactory pages);
    void OnDateSelected(bool notify);
    void ApplyCalendarLanguage();
    // Shows the device label's text, which is also its accessible name.
    void ShowDeviceLabel(const QString &text);
    // The picture button's accessible name, and whether the keyboard reaches it.
    void RenewPictureButton();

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
    int m_statusBarTextIndex = -1;
    QString m_statusBarTextMark;
    int m_lastHour = -1;
    int m_lastMinute = -1;

    static CMainDlg *s_open;
};
