#include "ui/CMainDlg.h"

#include "app/AppConstants.h"
#include "app/LanguageFromLocaleName.h"
#include "app/MessageCatalogue.h"
#include "app/Msg.h"
#include "app/ProfileFile.h"
#include "app/ReadStartupSettings.h"
#include "app/SelectedDate.h"
#include "app/SettingsValues.h"
#include "app/ShellHooks.h"
#include "app/WorkPaths.h"
#include "archive/SummaryMissions.h"
#include "device/DeviceSettingsRecord.h"
#include "device/DeviceState.h"
#include "platform/Clock.h"
#include "platform/linux/SystemLanguageName.h"
#include "ui/CColorLabel.h"
#include "ui/CDialogPresenter.h"
#include "ui/CHoverButton2.h"
#include "ui/CMonthCalendar.h"
#include "ui/CPageTabCtrl.h"
#include "ui/CPercentBar.h"
#include "ui/DialogUnits.h"
#include "ui/LanguageLocale.h"
#include "ui/LoadBitmapResource.h"
#include "ui/ShellWindows.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QLocale>
#include <QTimer>

const char CMainDlg::HomePageAddress[] = "https://stridon2.example.com/";

namespace
{

std::function<bool(const QUrl &)> &UrlOpener()
{
    static std::function<bool(const QUrl &)> opener = [](const QUrl &url) {
        return QDesktopServices::openUrl(url);
    };
    return opener;
}

QString Catalogue(int index)
{
    return QString::fromStdU16String(GetMessageText(index));
}

} // namespace

void CMainDlg::SetUrlOpener(std::function<bool(const QUrl &)> opener)
{
    UrlOpener() =
        opener ? std::move(opener) : [](const QUrl &url) { return QDesktopServices::openUrl(url); };
}

CMainDlg::CMainDlg(QWidget *parent) : CBitmapPage(102, parent, Window)
{
    m_icon = LoadProgramIcon();
    CreateControls();

    // Bind the program-wide parts.
    ::TabHost = m_tabHost;
    ::StatusLine = m_statusLine;
    ::DeviceLabel = m_deviceLabel;
    ::ProgressBar = m_progressBar;
    CDialogPresenter::Install();
    Shell.StatusLine = [this](std::u16string_view text) {
        m_statusLine->ShowText(QString::fromStdU16String(std::u16string(text)));
    };
    Shell.DeviceLabel = [this](std::u16string_view text) {
        m_deviceLabel->ShowText(QString::fromStdU16String(std::u16string(text)));
    };
    Shell.PumpMessages = [] { CMainDlg::PumpMessages(); };
    Shell.DataChanged = [this] { m_tabHost->DataChanged(); };
    Shell.SettingsChanged = [this] { m_tabHost->SettingsChanged(); };
    Shell.WindowSettingsChanged = [this] { SettingsChanged(); };

    SetBackground(206);
    SetDrawMode(2);
    setWindowIcon(m_icon);

    const ProfileFile profile(Paths.SettingsPath);
    ReadLanguageSetting(profile, Settings, LanguageFromLocaleName(SystemLanguageName()));
    RenewTitle();

    m_pictureButton->SetDrawSize(m_pictureButton->width(), m_pictureButton->height());
    m_pictureButton->LoadPicture(165);

    Device.FactoryModeActive = false;
    ReadOptionSettings(profile, Settings);

    const int clockHeight = m_clockLabel->height();
    m_clockLabel->SetTextOffset(0, 0);
    m_clockLabel->SetBold(true);
    m_clockLabel->SetFontFace(QStringLiteral("Arial"), (clockHeight * 3 / 4) * 4 / 5);
    m_clockLabel->SetLabelColor(QColor(0, 0, 150), true);

    if (Shell.ForgetDevice)
        Shell.ForgetDevice();
    // The reset at start is no device event: DeviceSeen stays clear until the first one.
    Device.DeviceSeen = false;

    const int labelHeight = m_deviceLabel->height();
    m_deviceLabel->SetTextOffset(0, 0);
    m_deviceLabel->SetBold(true);
    m_deviceLabel->SetFontFace(QStringLiteral("Arial"), (labelHeight * 5 / 6) * 2 / 3 - 1);
    m_deviceLabel->SetLabelColor(QColor(0, 0, 150), true);

    m_progressBar->SetShowText(false);
    m_progressBar->SetPos(0);
    m_progressBar->SetRange(0, 100);
    m_progressBar->SetBarColor(QColor(0, 0, 200));
    m_progressBar->SetTextColor(QColor(0, 0, 200));
    m_progressBar->hide();

    ReadCounterSettings(profile, Settings, Summary, Device, Clock::Current().TickCount());
    // The device record starts from the hour mode and fine tune last sent to the device.
    ApplyStartValues(DeviceSettings, Settings);

    OnDateSelected(false);

    Device.DeviceHandle = -1;
    Device.CurrentDrive = 0;
    DeviceSettings.LedPowerControl = 0;
    DeviceSettings.LedPowerFromHour = 8;
    DeviceSettings.LedPowerToHour = 18;

    m_tabHost->RetitleTabs();
    m_tabHost->CreatePages(Settings.Language);
    ApplyCalendarLanguage();
    RenewTitle();

    m_clockTimer = new QTimer(this);
    m_clockTimer->setInterval(500);
    connect(m_clockTimer, &QTimer::timeout, this, [this] { OnTimer(1); });
    m_clockTimer->start();
    m_searchTimer = new QTimer(this);
    m_searchTimer->setInterval(500);
    m_searchTimer->setSingleShot(true);
    connect(m_searchTimer, &QTimer::timeout, this, [this] { OnTimer(99); });
    m_searchTimer->start();

    if ((Settings.AutoUpgrade || Settings.ForceUpgrade) && Shell.StartUpdate)
        Shell.StartUpdate();
}

CMainDlg::~CMainDlg()
{
    m_clockTimer->stop();
    m_searchTimer->stop();
    if (Device.DeviceHandle >= 0 && Shell.CloseDevice)
        Shell.CloseDevice();
    Device.DeviceHandle = -1;
    Device.CurrentDrive = 0;
    Shell.StatusLine = nullptr;
    Shell.DeviceLabel = nullptr;
    Shell.PumpMessages = nullptr;
    Shell.DataChanged = nullptr;
    Shell.SettingsChanged = nullptr;
    Shell.WindowSettingsChanged = nullptr;
    DialogService::SetPresenter(nullptr);
    ::TabHost = nullptr;
    ::StatusLine = nullptr;
    ::DeviceLabel = nullptr;
    ::ProgressBar = nullptr;
    if (MainWindow == this)
        MainWindow = nullptr;
}

void CMainDlg::CreateControls()
{
    const QFont dialogFont = DialogUnits::DialogFont();
    setFont(dialogFont);
    const DialogUnits units(dialogFont);
    setFixedSize(units.X(665), units.Y(320));

    m_tabHost = new CPageTabCtrl(this);
    m_tabHost->setGeometry(units.Rect(14, 5, 456, 298));

    m_statusLine = new CColorLabel(this);
    m_statusLine->setGeometry(units.Rect(14, 309, 456, 8));
    m_statusLine->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_deviceLabel = new CColorLabel(QStringLiteral("< No Disk >"), this);
    m_deviceLabel->setGeometry(units.Rect(469, 7, 194, 17));
    m_deviceLabel->setAlignment(Qt::AlignCenter);
    m_deviceLabel->SetFitToWidth(true);

    m_pictureButton = new CHoverButton2(this);
    m_pictureButton->setGeometry(units.Rect(476, 28, 183, 142));
    connect(m_pictureButton, &CHoverButton2::clicked, this, [this] { OpenHomePage(); });

    m_calendar = new CMonthCalendar(this);
    m_calendar->setGeometry(units.Rect(476, 171, 183, 118));
    m_calendar->setFirstDayOfWeek(Qt::Sunday);
    // The month bar and the selected day in the blue of the device's strap, the days on
    // a light ground.
    QPalette colours = m_calendar->palette();
    colours.setColor(QPalette::Highlight, QColor(0x2f, 0x6f, 0xb0));
    colours.setColor(QPalette::HighlightedText, Qt::white);
    colours.setColor(QPalette::Base, QColor(0xf7, 0xfa, 0xfd));
    m_calendar->setPalette(colours);
    connect(m_calendar, &CMonthCalendar::selectionChanged, this, [this] { OnDateSelected(true); });

    m_clockLabel = new CColorLabel(QStringLiteral("00:00:00"), this);
    m_clockLabel->setGeometry(units.Rect(476, 290, 183, 13));
    m_clockLabel->setAlignment(Qt::AlignCenter);

    m_progressBar = new CPercentBar(this);
    m_progressBar->setGeometry(units.Rect(476, 306, 183, 13));
}

void CMainDlg::RenewTitle()
{
    const QString model = QString::fromLatin1(ModelCode);
    m_title = QStringLiteral("%1 %2, Ver %3")
                  .arg(model, Catalogue(Msg::AppName), QString::fromLatin1(VersionText));
    setWindowTitle(m_title);

    QString label;
    if (Device.CurrentDrive == 0)
        label = Catalogue(Msg::NoDevice);
    else if (Device.CurrentDrive == '*')
        label = QStringLiteral("%1 %2").arg(model, Catalogue(Msg::AppName));
    else
        label = QStringLiteral("%1 %2 (%3:)")
                    .arg(model, Catalogue(Msg::AppName), QChar::fromLatin1(Device.CurrentDrive));
    m_deviceLabel->ShowText(label);
}

void CMainDlg::PumpMessages()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool CMainDlg::FirstSearchPending() const
{
    return m_searchTimer->isActive();
}

void CMainDlg::OnTimer(int id)
{
    if (id == 1) {
        const std::tm now = Clock::Current().LocalNow();
        if (now.tm_hour != m_lastHour || now.tm_min != m_lastMinute) {
            m_lastHour = now.tm_hour;
            m_lastMinute = now.tm_min;
            m_clockLabel->ShowText(QStringLiteral("%1:%2")
                                       .arg(now.tm_hour, 2, 10, QLatin1Char('0'))
                                       .arg(now.tm_min, 2, 10, QLatin1Char('0')));
        }
        PumpMessages();
    } else if (id == 99) {
        m_searchTimer->stop();
        if (Shell.ScanForDevice)
            Shell.ScanForDevice();
    }
}

void CMainDlg::OnDeviceChange(const HotplugEvent &change)
{
    if (Shell.DeviceChange)
        Shell.DeviceChange(change);
}

void CMainDlg::WatchDevices(Hotplug &changes)
{
    changes.Start([this](const HotplugEvent &change) { OnDeviceChange(change); });
}

void CMainDlg::OpenHomePage()
{
    if (Settings.Language != 1 && Settings.Language != 2)
        return;
    const QUrl address(QString::fromLatin1(HomePageAddress));
    if (address.isValid() && !address.isEmpty())
        UrlOpener()(address);
}

void CMainDlg::SettingsChanged()
{
    ApplyCalendarLanguage();
    RenewTitle();
}

void CMainDlg::OnDateSelected(bool notify)
{
    const QDate date = m_calendar->selectedDate();
    SelectedDate = CalendarTime{};
    SelectedDate.Year = static_cast<uint16_t>(date.year());
    SelectedDate.Month = static_cast<uint16_t>(date.month());
    SelectedDate.Day = static_cast<uint16_t>(date.day());
    SelectedDate.DayOfWeek = static_cast<uint16_t>(date.dayOfWeek() % 7);
    if (notify)
        m_tabHost->DateSelected();
}

void CMainDlg::ApplyCalendarLanguage()
{
    m_calendar->setLocale(LocaleOfLanguage(Settings.Language));
    m_calendar->setFirstDayOfWeek(Qt::Sunday);
}
