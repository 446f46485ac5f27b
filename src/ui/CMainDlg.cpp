/*
 * Builds the main window with its tab host, status line, device label, picture button, calendar,
 * clock and progress bar, and wires the program's shell hooks to them. Core code reaches the
 * window only through those hooks and through the static s_open pointer, which the destructor
 * clears. The constructor's order matters: controls exist before the hooks that use them, and the
 * language is read before titles, translations and pages. A 500 ms clock timer keeps the time
 * display current, and a single-shot timer starts the first device scan half a second after
 * construction.
 */
#include "ui/CMainDlg.h"

#include "app/DialogService.h"
#include "app/LanguageFromLocaleName.h"
#include "app/Msg.h"
#include "app/ProfileFile.h"
#include "app/ReadStartupSettings.h"
#include "app/ShellHooks.h"
#include "app/WorkPaths.h"
#include "device/DeviceChange.h"
#include "device/ForgetDevice.h"
#include "device/ScanForDevice.h"
#include "device/TestDrive.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "state/AppConstants.h"
#include "state/DeviceSettingsRecord.h"
#include "state/DeviceState.h"
#include "state/SelectedDate.h"
#include "state/SettingsValues.h"
#include "state/SummaryMissions.h"
#include "ui/CatalogueText.h"
#include "ui/DialogId.h"
#include "ui/DialogUnits.h"
#include "ui/LanguageLocale.h"
#include "ui/LoadBitmapResource.h"
#include "ui/ProgramDeviceLink.h"
#include "ui/QtTranslations.h"
#include "ui/controls/CColorLabel.h"
#include "ui/controls/CHoverButton2.h"
#include "ui/controls/CMonthCalendar.h"
#include "ui/controls/CPercentBar.h"
#include "ui/dialogs/CDialogPresenter.h"
#include "ui/factory/CFactoryDlg.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QLocale>
#include <QTimer>

const char CMainDlg::HomePageAddress[] = "https://stridon2.example.com/";
// The main window now open, or null.
CMainDlg *CMainDlg::s_open = nullptr;

CPercentBar *CMainDlg::OpenStatusBar()
{
    // Null while no main window is open, so callers must check.
    return s_open ? s_open->m_progressBar : nullptr;
}

void CMainDlg::SetStatusBarCatalogueText(int index, const QString &mark)
{
    // Index and mark are kept so SettingsChanged can show the text again in a new language. A
    // negative index is stored but leaves the shown text as it is.
    m_statusBarTextIndex = index;
    m_statusBarTextMark = mark;
    if (index >= 0)
        m_progressBar->SetWindowText(CatalogueText(index) + mark);
}

CMainDlg::CMainDlg(QWidget *parent, CPageTabCtrl::PageFactory pages)
    : CBitmapPage(102, parent, Window)
{
    m_icon = LoadProgramIcon();
    // Controls come first, because the hook lambdas below use m_statusLine, m_deviceLabel and
    // m_tabHost.
    CreateControls(std::move(pages));
    s_open = this;

    CDialogPresenter::Install();
    // Clears the ending state that done() sets, so dialogs are shown again.
    DialogService::SetEnding(false);
    // Starts from the installed hooks, so hooks not replaced here stay in place.
    ShellHooks hooks = ShellHooks::Current();
    hooks.StatusLine = [this](const StatusText &text) {
        // UTF-16 both: the names keep their places in the text.
        m_statusLine->ShowText(QString::fromStdU16String(std::u16string(text.Text)),
                               static_cast<qsizetype>(text.NamesFrom),
                               static_cast<qsizetype>(text.NamesLength));
    };
    hooks.DeviceLabel = [this](std::u16string_view text) {
        ShowDeviceLabel(QString::fromStdU16String(std::u16string(text)));
    };
    hooks.PumpMessages = [] { CMainDlg::PumpMessages(); };
    // Data and settings changes go to the tab host, which passes them to the pages. A window-level
    // change runs this window's own SettingsChanged.
    hooks.DataChanged = [this] { m_tabHost->DataChanged(); };
    hooks.SettingsChanged = [this] { m_tabHost->SettingsChanged(); };
    hooks.WindowSettingsChanged = [this] { SettingsChanged(); };
    hooks.FactoryDialog = [this] { RunFactoryDialog(); };
    ShellHooks::Install(std::move(hooks));

    SetBackground(206);
    SetDrawMode(2);
    setWindowIcon(m_icon);

    // One profile serves the language, option and counter settings.
    const ProfileFile profile(Paths.SettingsPath);
    // The language is read before the translations, the title and the pages are set up, since all
    // of them use Settings.Language.
    ReadLanguageSetting(profile, Settings,
                        LanguageFromLocaleName(Desktop::Current().LanguageName()));
    QtTranslations::Apply(Settings.Language);
    RenewTitle();

    m_pictureButton->SetDrawSize(m_pictureButton->width(), m_pictureButton->height());
    m_pictureButton->LoadPicture(165);

    Device.FactoryModeActive = false;
    ReadOptionSettings(profile, Settings);

    const int clockHeight = m_clockLabel->height();
    m_clockLabel->SetTextOffset(0, 0);
    m_clockLabel->SetBold(true);
    // Point size from label height, with integer steps: a height of 20 gives (20*3/4)*4/5 = 12.
    m_clockLabel->SetFontFace(QStringLiteral("Arial"), (clockHeight * 3 / 4) * 4 / 5);
    m_clockLabel->SetLabelColor(QColor(0, 0, 150), true);

    ForgetDevice(ProgramDeviceLink());
    // The reset at start is no device event: DeviceSeen stays clear until the first one.
    Device.DeviceSeen = false;

    const int labelHeight = m_deviceLabel->height();
    m_deviceLabel->SetTextOffset(0, 0);
    m_deviceLabel->SetBold(true);
    // A height of 26 gives (26*5/6)*2/3 - 1 = 21*2/3 - 1 = 13.
    m_deviceLabel->SetFontFace(QStringLiteral("Arial"), (labelHeight * 5 / 6) * 2 / 3 - 1);
    m_deviceLabel->SetLabelColor(QColor(0, 0, 150), true);

    // The bar starts hidden and textless, with a range of 0 to 100.
    m_progressBar->SetShowText(false);
    m_progressBar->SetPos(0);
    m_progressBar->SetRange(0, 100);
    m_progressBar->SetBarColor(QColor(0, 0, 200));
    m_progressBar->SetTextColor(QColor(0, 0, 200));
    m_progressBar->hide();

    ReadCounterSettings(profile, Settings, Summary, Device, Clock::Current().TickCount());
    // The device record starts from the hour mode and fine tune last sent to the device.
    ApplyStartValues(DeviceSettings, Settings);

    // False: the pages are not created yet, so only SelectedDate is set, not the tab host told.
    OnDateSelected(false);

    // These come after ApplyStartValues, so they override whatever it set for these fields. A
    // handle of -1 means none is held.
    Device.DeviceHandle = -1;
    Device.CurrentDrive = 0;
    DeviceSettings.LedPowerControl = 0;
    DeviceSettings.LedPowerFromHour = 8;
    DeviceSettings.LedPowerToHour = 18;

    // Tabs are retitled and pages built in the chosen language; the second RenewTitle updates the
    // device label and picture button for the device state reset above.
    m_tabHost->RetitleTabs();
    m_tabHost->CreatePages(Settings.Language);
    ApplyCalendarLanguage();
    RenewTitle();

    m_clockTimer = new QTimer(this);
    m_clockTimer->setInterval(500);
    // Ticks twice a second, but the label changes only when the hour or minute does, so a new
    // minute shows within half a second.
    connect(m_clockTimer, &QTimer::timeout, this, [this] { OnTimer(1); });
    m_clockTimer->start();
    m_searchTimer = new QTimer(this);
    m_searchTimer->setInterval(500);
    m_searchTimer->setSingleShot(true);
    // Single-shot: the scan runs once, after the event loop has started; FirstSearchPending is
    // true until then.
    connect(m_searchTimer, &QTimer::timeout, this, [this] { OnTimer(99); });
    m_searchTimer->start();

    if (Settings.AutoUpgrade || Settings.ForceUpgrade)
        StartUpdate();
}

CMainDlg::~CMainDlg()
{
    // Timers stop first, so no OnTimer runs during teardown.
    m_clockTimer->stop();
    m_searchTimer->stop();
    // The handle is released only when one is held.
    if (Device.DeviceHandle >= 0)
        ReleaseDeviceHandle(ProgramDeviceLink(), false);
    Device.DeviceHandle = -1;
    Device.CurrentDrive = 0;
    // Every hook that captures this window is cleared, so no callback reaches it after
    // destruction.
    ShellHooks hooks = ShellHooks::Current();
    hooks.StatusLine = nullptr;
    hooks.DeviceLabel = nullptr;
    hooks.PumpMessages = nullptr;
    hooks.DataChanged = nullptr;
    hooks.SettingsChanged = nullptr;
    hooks.WindowSettingsChanged = nullptr;
    hooks.FactoryDialog = nullptr;
    ShellHooks::Install(std::move(hooks));
    DialogService::Install(nullptr);
    // Cleared only if it still points here, so a newer window's entry survives.
    if (s_open == this)
        s_open = nullptr;
}

void CMainDlg::CreateControls(CPageTabCtrl::PageFactory pages)
{
    const QFont dialogFont = DialogUnits::DialogFont();
    setFont(dialogFont);
    const DialogUnits units(dialogFont);
    // 665 by 320 dialog units; every control below is placed in the same units.
    setFixedSize(units.X(665), units.Y(320));

    m_tabHost = new CPageTabCtrl(this, std::move(pages));
    SetDialogId(m_tabHost, TabHostId);
    m_tabHost->setGeometry(units.Rect(14, 5, 456, 298));

    m_statusLine = new CColorLabel(this);
    SetDialogId(m_statusLine, StatusLineId);
    m_statusLine->setGeometry(units.Rect(14, 309, 456, 8));
    m_statusLine->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Its longest texts (a list of files, a refused access) do not fit on the line.
    m_statusLine->SetElideToWidth(true);

    // Replaced by RenewTitle during construction.
    m_deviceLabel = new CColorLabel(QStringLiteral("< No Disk >"), this);
    SetDialogId(m_deviceLabel, DeviceLabelId);
    m_deviceLabel->setGeometry(units.Rect(469, 7, 194, 17));
    m_deviceLabel->setAlignment(Qt::AlignCenter);
    m_deviceLabel->SetFitToWidth(true);

    m_pictureButton = new CHoverButton2(this);
    SetDialogId(m_pictureButton, PictureButtonId);
    m_pictureButton->setGeometry(units.Rect(476, 28, 183, 142));
    // OpenHomePage itself does nothing for languages other than 1 and 2.
    connect(m_pictureButton, &CHoverButton2::clicked, this, [this] { OpenHomePage(); });

    m_calendar = new CMonthCalendar(this);
    SetDialogId(m_calendar, CalendarId);
    m_calendar->setGeometry(units.Rect(476, 171, 183, 118));
    m_calendar->setFirstDayOfWeek(Qt::Sunday);
    // The month bar and the selected day in the blue of the device's strap, the days on
    // a light ground.
    QPalette colours = m_calendar->palette();
    colours.setColor(QPalette::Highlight, QColor(0x2f, 0x6f, 0xb0));
    colours.setColor(QPalette::HighlightedText, Qt::white);
    colours.setColor(QPalette::Base, QColor(0xf7, 0xfa, 0xfd));
    m_calendar->setPalette(colours);
    // Each new selection updates SelectedDate and tells the pages.
    connect(m_calendar, &CMonthCalendar::selectionChanged, this, [this] { OnDateSelected(true); });

    m_clockLabel = new CColorLabel(QStringLiteral("00:00:00"), this);
    SetDialogId(m_clockLabel, ClockLabelId);
    m_clockLabel->setGeometry(units.Rect(476, 290, 183, 13));
    m_clockLabel->setAlignment(Qt::AlignCenter);

    m_progressBar = new CPercentBar(this);
    SetDialogId(m_progressBar, ProgressBarId);
    m_progressBar->setGeometry(units.Rect(476, 306, 183, 13));
}

void CMainDlg::RenewTitle()
{
    const QString model = QString::fromLatin1(ModelCode);
    const QString title =
        QStringLiteral("%1 %2, Ver %3")
            .arg(model, CatalogueText(Msg::AppName), QString::fromLatin1(VersionText));
    // Set only when the text differs, so repeated calls raise no name event.
    if (title != m_title) {
        m_title = title;
        setWindowTitle(m_title);
        // The window is named by its title; a new title is not told of by itself. The
        // first, set while the window is made, has nobody to tell yet.
        if (isVisible()) {
            QAccessibleEvent renamed(this, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&renamed);
        }
    }

    QString label;
    // Drive 0 means no device, and '*' shows the name without a drive letter. Any other letter is
    // shown, so 'E' gives "... (E:)".
    if (Device.CurrentDrive == 0)
        label = CatalogueText(Msg::NoDevice);
    else if (Device.CurrentDrive == '*')
        label = QStringLiteral("%1 %2").arg(model, CatalogueText(Msg::AppName));
    else
        label =
            QStringLiteral("%1 %2 (%3:)")
                .arg(model, CatalogueText(Msg::AppName), QChar::fromLatin1(Device.CurrentDrive));
    ShowDeviceLabel(label);
    RenewPictureButton();
}

void CMainDlg::ShowDeviceLabel(const QString &text)
{
    m_deviceLabel->ShowText(text);
    // Named as it reads: a name set once would go on naming the device that was.
    m_deviceLabel->setAccessibleName(text);
}

void CMainDlg::RenewPictureButton()
{
    // The picture shows the device; it is named after it in every language. Only where
    // it opens the home page is it a button the keyboard reaches.
    const bool opensHomePage = Settings.Language == 1 || Settings.Language == 2;
    m_pictureButton->setAccessibleName(QStringLiteral("%1 %2").arg(
        QString::fromLatin1(ModelCode), CatalogueText(Msg::AppName).trimmed()));
    m_pictureButton->setAccessibleDescription(opensHomePage ? QString::fromLatin1(HomePageAddress)
                                                            : QString());
    // Elsewhere Tab skips the picture.
    m_pictureButton->setFocusPolicy(opensHomePage ? Qt::TabFocus : Qt::NoFocus);
}

void CMainDlg::PumpMessages()
{
    // Handles every pending event. It runs on each clock tick and through the PumpMessages hook.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool CMainDlg::FirstSearchPending() const
{
    // True until the first scan has run.
    return m_searchTimer->isActive();
}

void CMainDlg::OnTimer(int id)
{
    if (id == 1) {
        const std::tm now = Clock::Current().LocalNow();
        // The label is redrawn only on a new minute.
        if (now.tm_hour != m_lastHour || now.tm_min != m_lastMinute) {
            m_lastHour = now.tm_hour;
            m_lastMinute = now.tm_min;
            // Two zero-padded fields without seconds: 9:05 shows as "09:05".
            m_clockLabel->ShowText(QStringLiteral("%1:%2")
                                       .arg(now.tm_hour, 2, 10, QLatin1Char('0'))
                                       .arg(now.tm_min, 2, 10, QLatin1Char('0')));
        }
        PumpMessages();
    } else if (id == 99) {
        m_searchTimer->stop();
        // The first search for a device, run once.
        ScanForDevice(ProgramDeviceLink());
    }
}

void CMainDlg::OnDeviceChange(const HotplugEvent &change)
{
    // While the factory set-up is open, it alone acts on device changes.
    if (Device.FactoryModeActive) {
        // With no factory dialog active, the change is dropped.
        if (CFactoryDlg *factory = CFactoryDlg::Active())
            factory->OnDeviceChange(change);
        return;
    }
    ::OnDeviceChange(ProgramDeviceLink(), change);
}

void CMainDlg::RunFactoryDialog()
{
    CFactoryDlg dialog(this);
    // Modal: exec blocks until the dialog closes.
    dialog.exec();
}

void CMainDlg::WatchDevices(Hotplug &changes)
{
    // Every hotplug event is delivered to OnDeviceChange, which routes it to the factory dialog or
    // to the normal handling.
    changes.Start([this](const HotplugEvent &change) { OnDeviceChange(change); });
}

void CMainDlg::OpenHomePage()
{
    if (Settings.Language != 1 && Settings.Language != 2)
        return;
    Desktop::Current().OpenAddress(HomePageAddress);
}

void CMainDlg::SettingsChanged()
{
    // Message boxes and the file chooser opened from now on speak the new language.
    QtTranslations::Apply(Settings.Language);
    // Calendar, title and status text are rebuilt in the new language before LanguageChosen is
    // emitted.
    ApplyCalendarLanguage();
    RenewTitle();
    // The status text is shown again from its stored index, in the new language.
    SetStatusBarCatalogueText(m_statusBarTextIndex, m_statusBarTextMark);
    emit LanguageChosen(Settings.Language);
}

void CMainDlg::done(int result)
{
    // The user asked to end: what still runs (the rest of a collection, the update
    // thread) finishes its work but shows nothing more. A question still open, here or
    // waiting for this thread, counts as not answered yes.
    DialogService::SetEnding(true);
    CBitmapPage::done(result);
}

void CMainDlg::OnDateSelected(bool notify)
{
    const QDate date = m_calendar->selectedDate();
    // Reset first, so fields not set here are zero.
    SelectedDate = CalendarTime{};
    SelectedDate.Year = static_cast<uint16_t>(date.year());
    SelectedDate.Month = static_cast<uint16_t>(date.month());
    SelectedDate.Day = static_cast<uint16_t>(date.day());
    // Qt numbers Monday 1 to Sunday 7; % 7 makes Sunday 0 and leaves Monday 1.
    SelectedDate.DayOfWeek = static_cast<uint16_t>(date.dayOfWeek() % 7);
    if (notify)
        m_tabHost->DateSelected();
}

void CMainDlg::ApplyCalendarLanguage()
{
    m_calendar->setLocale(LocaleOfLanguage(Settings.Language));
    // Set again after the locale, so the week begins on Sunday in every language.
    m_calendar->setFirstDayOfWeek(Qt::Sunday);
}
