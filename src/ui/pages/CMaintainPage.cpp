/*
 * Builds and drives a settings page laid out on a fixed 304 by 191 design. Make records each
 * control with its design rectangle, and LayOut scales every rectangle on each resize.
 * ExchangeData copies radio groups and lists between the controls and the shared DeviceSettings
 * record and Device state. It loads them on construction and on every page notification, and saves
 * them back before the actions. Refresh then enables, shows or hides controls from the device
 * state, while ShowDriftText keeps the drift label in step with the slider. Time Set, Clock Check,
 * the fine-tune mode buttons and the factory set-up write to the record, the settings file or the
 * device, and each ends by refreshing the page.
 */
#include "ui/pages/CMaintainPage.h"

#include "app/DialogService.h"
#include "app/Msg.h"
#include "app/ProfileFile.h"
#include "app/SettingsSchema.h"
#include "app/ShellHooks.h"
#include "app/WorkPaths.h"
#include "device/ClockCheck.h"
#include "device/CollectedDevices.h"
#include "device/CommandBlock.h"
#include "device/ForgetDevice.h"
#include "device/TimeSet.h"
#include "platform/ScsiTransport.h"
#include "platform/Volumes.h"
#include "state/AppConstants.h"
#include "state/DeviceSettingsRecord.h"
#include "state/DeviceState.h"
#include "ui/CatalogueText.h"
#include "ui/DialogId.h"
#include "ui/ProgramDeviceLink.h"
#include "ui/controls/CColorLabel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QThread>

#include <ctime>
#include <string>

namespace
{

// Picture id handed to SetBackground; the two sizes below are the design template that
// SetDesignSize and every rectangle in CreateControls use.
constexpr int BackgroundPicture = 206;
constexpr int DesignWidth = 304;
constexpr int DesignHeight = 191;
// Spacing of the slider ticks, in fine-tune steps.
constexpr int FineTuneTicks = 10;

// The scale numbers are blue, and the drift text is red for a clock that runs faster, green for
// slower and black for no drift.
const QColor ScaleColour(50, 50, 200);
const QColor FasterColour(200, 0, 0);
const QColor SlowerColour(0, 100, 0);
const QColor NoDriftColour(0, 0, 0);

QString Text(int index)
{
    return CatalogueText(index);
}

// A catalogue text with its "%d" filled in.
QString WithNumber(int index, int number)
{
    return Text(index).replace(QStringLiteral("%d"), QString::number(number));
}

// The message box title: the program name, converted from UTF-8 to the UTF-16 strings the dialog
// service takes.
std::u16string Caption()
{
    return QString::fromUtf8(ProgramName).toStdU16String();
}

void ShowStatus(const QString &text)
{
    SetStatusLine(text.toStdU16String());
}

// A radio group bound to a number: the index of its checked button, -1 when none is.
void ExchangeRadio(QButtonGroup *group, int &value, bool save)
{
    // Saving reads the checked button's id, which is -1 when none is checked; the ids come from
    // Group, 0 for the first button and 1 for the second.
    if (save) {
        value = group->checkedId();
        return;
    }
    // A value outside the group leaves every button unchecked.
    group->setExclusive(false);
    for (QAbstractButton *button : group->buttons())
        button->setChecked(group->id(button) == value);
    group->setExclusive(true);
}

// A drop-down list bound to a number by its selection: a value outside the list leaves
// it without selection, which is read back as -1.
void ExchangeList(QComboBox *list, int &value, bool save)
{
    // Example: an hour list holds 24 items, so a stored hour of 24 shows no selection and is saved
    // back as -1.
    if (save)
        value = list->currentIndex();
    else
        list->setCurrentIndex(value >= 0 && value < list->count() ? value : -1);
}

void FillNumbers(QComboBox *list, int count)
{
    // Entries are zero-padded to two digits, 0 as "00" and 7 as "07", so an entry's index equals
    // the number it shows and ExchangeList can use the index as the value.
    for (int n = 0; n < count; ++n)
        list->addItem(QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
}

// Pairs two buttons in one exclusive group owned by parent, with ids 0 and 1; ExchangeRadio relies
// on those ids being the record's values.
QButtonGroup *Group(QObject *parent, QAbstractButton *first, QAbstractButton *second)
{
    auto *group = new QButtonGroup(parent);
    group->addButton(first, 0);
    group->addButton(second, 1);
    return group;
}

// Keeps the accessible name equal to the visible text, so screen readers read what is shown.
void SetText(QAbstractButton *button, const QString &text)
{
    button->setText(text);
    button->setAccessibleName(text);
}

void SetText(QLabel *label, const QString &text)
{
    label->setText(text);
    label->setAccessibleName(text);
}

} // namespace

// Each control is parented to the page and registered in m_design; LayOut moves only the controls
// listed there.
template <class Control> Control *CMaintainPage::Make(int id, const QRect &design)
{
    auto *control = new Control(this);
    SetDialogId(control, id);
    m_design.emplace_back(control, design);
    return control;
}

// The order matters: the controls exist before LayOut sizes them and makes the drive fonts, and
// ExchangeData, SetTexts and ShowDriftText fill the controls before Refresh enables and shows
// them.
CMaintainPage::CMaintainPage(QWidget *parent) : CBitmapPage(170, parent)
{
    SetBackground(BackgroundPicture);
    SetDrawMode(2);
    SetDesignSize(DesignWidth, DesignHeight);
    CreateControls();
    LayOut();

    // The drive buttons start empty and hidden; only ShowDriveButtons, run on a page notification,
    // labels and shows them.
    for (QPushButton *drive : m_drives) {
        drive->setFont(m_driveFont);
        drive->setText(QString());
        drive->hide();
    }

    // The range goes first: a QSlider's default range is 0 to 99, so setting a negative TAdj
    // before it would clip the value to 0.
    m_fineTune->setRange(-FineTuneLimit, FineTuneLimit);
    m_fineTune->setTickInterval(FineTuneTicks);
    // A changed value emits valueChanged, which runs ShowDriftText through the connection made in
    // CreateControls; the explicit call below covers a TAdj of 0, which changes nothing and emits
    // nothing.
    m_fineTune->setValue(DeviceSettings.TAdj);
    for (CColorLabel *scale : {m_scaleLow, m_scaleMiddle, m_scaleHigh}) {
        scale->SetFontFace(QStringLiteral("Arial"), 8);
        scale->SetLabelColor(ScaleColour);
    }

    // The LED hours go into hidden fields; ExchangeData does not carry them.
    m_ledFrom->setText(QString::number(DeviceSettings.LedPowerFromHour));
    m_ledTo->setText(QString::number(DeviceSettings.LedPowerToHour));

    // The check boxes are loaded here and again by every Refresh, because ExchangeData does not
    // carry them.
    m_sleepOn->setChecked(DeviceSettings.SleepMonitorOn != 0);
    m_alarmOn->setChecked(DeviceSettings.AlarmOn != 0);
    m_smartDisplay->setChecked(DeviceSettings.SmartDisplay != 0);

    ExchangeData(false);
    SetTexts();
    ShowDriftText();
    Refresh();
}

CMaintainPage::~CMaintainPage() = default;

void CMaintainPage::CreateControls()
{
    // The design of the page in dialog units, on a template of 304 x 191.
    m_frame = Make<QGroupBox>(1370, QRect(4, 2, 296, 186));

    // Rectangles are in design units: the left column holds the hour mode and the fine tune, and
    // the right column, from x 160, holds the alarm, display, temperature and action buttons.
    m_hour24 = Make<QRadioButton>(1394, QRect(14, 14, 66, 12));
    m_hour12 = Make<QRadioButton>(1395, QRect(84, 14, 66, 12));
    m_fineTune = Make<QSlider>(1319, QRect(10, 32, 140, 16));
    m_scaleLow = Make<CColorLabel>(2044, QRect(10, 48, 24, 10));
    m_scaleMiddle = Make<CColorLabel>(2045, QRect(68, 48, 24, 10));
    m_scaleHigh = Make<CColorLabel>(2046, QRect(126, 48, 24, 10));
    m_drift = Make<CColorLabel>(1321, QRect(10, 62, 140, 12));
    m_auto = Make<QRadioButton>(1409, QRect(14, 80, 66, 12));
    m_manual = Make<QRadioButton>(1410, QRect(84, 80, 66, 12));

    m_alarmOn = Make<QCheckBox>(1450, QRect(160, 14, 10, 12));
    m_alarmCaption = Make<QLabel>(2040, QRect(172, 14, 124, 12));
    m_alarmHour = Make<QComboBox>(1451, QRect(172, 30, 34, 14));
    m_alarmColon = Make<QLabel>(1453, QRect(207, 30, 6, 14));
    m_alarmMinute = Make<QComboBox>(1452, QRect(214, 30, 34, 14));
    m_alarmOnce = Make<QRadioButton>(1454, QRect(172, 48, 60, 12));
    m_alarmDaily = Make<QRadioButton>(1455, QRect(234, 48, 62, 12));
    m_smartDisplay = Make<QCheckBox>(1456, QRect(160, 66, 10, 12));
    m_smartCaption = Make<QLabel>(2047, QRect(172, 66, 124, 12));
    m_celsius = Make<QRadioButton>(1411, QRect(160, 84, 66, 12));
    m_fahrenheit = Make<QRadioButton>(1412, QRect(230, 84, 66, 12));

    m_timeSet = Make<QPushButton>(1317, QRect(160, 108, 64, 16));
    m_clockCheck = Make<QPushButton>(1318, QRect(230, 108, 66, 16));

    // The sleep schedule and the LED power hours are kept but not shown.
    m_sleepOn = Make<QCheckBox>(1400, QRect(160, 130, 10, 12));
    m_sleepCaption = Make<QLabel>(2041, QRect(172, 130, 124, 12));
    m_sleepStartHour = Make<QComboBox>(1403, QRect(172, 144, 34, 14));
    m_sleepStartColon = Make<QLabel>(1405, QRect(207, 144, 6, 14));
    m_sleepStartMinute = Make<QComboBox>(1404, QRect(214, 144, 34, 14));
    m_sleepOnce = Make<QRadioButton>(1396, QRect(250, 144, 24, 12));
    m_sleepDaily = Make<QRadioButton>(1401, QRect(274, 144, 24, 12));
    m_sleepStopCaption = Make<QLabel>(2042, QRect(172, 158, 124, 12));
    m_sleepStopHour = Make<QComboBox>(1406, QRect(172, 170, 34, 14));
    m_sleepStopColon = Make<QLabel>(1408, QRect(207, 170, 6, 14));
    m_sleepStopMinute = Make<QComboBox>(1407, QRect(214, 170, 34, 14));
    m_ledControl = Make<QCheckBox>(1397, QRect(14, 100, 136, 12));
    m_ledFrom = Make<QLineEdit>(1296, QRect(14, 114, 20, 12));
    m_ledFromSuffix = Make<QLabel>(1398, QRect(36, 114, 24, 12));
    m_ledTo = Make<QLineEdit>(1305, QRect(62, 114, 20, 12));
    m_ledToSuffix = Make<QLabel>(1399, QRect(84, 114, 20, 12));
    m_pasuMode = Make<QCheckBox>(1402, QRect(14, 130, 10, 12));
    m_pasuModeCaption = Make<QLabel>(2043, QRect(26, 130, 124, 12));
    m_batteryCurve = Make<QPushButton>(1320, QRect(84, 148, 66, 16));
    m_diskFrame = Make<QGroupBox>(1369, QRect(10, 152, 80, 28));

    // Eight small buttons 9 units apart: button i sits at x = 14 + 9 i, so the last, i = 7, starts
    // at 77, and their ids run from 1371 to 1378.
    for (int i = 0; i < DriveButtonCount; ++i)
        m_drives[static_cast<std::size_t>(i)] =
            Make<QPushButton>(1371 + i, QRect(14 + 9 * i, 166, 6, 6));

    m_fineTune->setOrientation(Qt::Horizontal);
    m_fineTune->setTickPosition(QSlider::TicksBelow);
    m_scaleLow->setText(QStringLiteral("-99"));
    m_scaleMiddle->setText(QStringLiteral("0"));
    m_scaleHigh->setText(QStringLiteral("+99"));
    m_scaleLow->setAlignment(Qt::AlignLeft);
    m_scaleMiddle->setAlignment(Qt::AlignHCenter);
    m_scaleHigh->setAlignment(Qt::AlignRight);
    m_drift->setAlignment(Qt::AlignRight);
    m_drift->SetFitToWidth(true);
    m_drift->SetFontFace(QStringLiteral("Arial"), 8);
    for (CColorLabel *scale : {m_scaleLow, m_scaleMiddle, m_scaleHigh})
        scale->setAccessibleName(scale->text());
    m_alarmColon->setText(QStringLiteral(":"));
    m_sleepStartColon->setText(QStringLiteral(":"));
    m_sleepStopColon->setText(QStringLiteral(":"));
    m_ledFromSuffix->setText(QStringLiteral(":00 ~"));
    m_ledToSuffix->setText(QStringLiteral(":59"));
    for (QLabel *colon : {m_alarmColon, m_sleepStartColon, m_sleepStopColon})
        colon->setAlignment(Qt::AlignCenter);

    FillNumbers(m_alarmHour, 24);
    FillNumbers(m_alarmMinute, 60);
    FillNumbers(m_sleepStartHour, 24);
    FillNumbers(m_sleepStartMinute, 60);
    FillNumbers(m_sleepStopHour, 24);
    FillNumbers(m_sleepStopMinute, 60);

    // Each group's ids follow the button order, so HMod 0 means 24-hour, ManualFineTune 0
    // automatic, AlarmEveryDay 0 one time and Fahrenheit 0 Celsius.
    m_hourMode = Group(this, m_hour24, m_hour12);
    m_fineTuneMode = Group(this, m_auto, m_manual);
    m_alarmRepeat = Group(this, m_alarmOnce, m_alarmDaily);
    m_sleepRepeat = Group(this, m_sleepOnce, m_sleepDaily);
    m_temperature = Group(this, m_celsius, m_fahrenheit);

    // Hidden controls still hold values, so ExchangeData keeps carrying the sleep schedule between
    // the record and the controls.
    for (QWidget *hidden : std::initializer_list<QWidget *>{
             m_sleepOn,          m_sleepCaption,    m_sleepStartHour,  m_sleepStartColon,
             m_sleepStartMinute, m_sleepOnce,       m_sleepDaily,      m_sleepStopCaption,
             m_sleepStopHour,    m_sleepStopColon,  m_sleepStopMinute, m_ledControl,
             m_ledFrom,          m_ledFromSuffix,   m_ledTo,           m_ledToSuffix,
             m_pasuMode,         m_pasuModeCaption, m_batteryCurve,    m_diskFrame})
        hidden->hide();
    m_batteryCurve->setEnabled(false);
    for (QPushButton *drive : m_drives)
        drive->setEnabled(false);

    // Every slider move, by the user or by setValue, rewrites the drift text at once.
    connect(m_fineTune, &QSlider::valueChanged, this, [this] { ShowDriftText(); });
    // These react to clicked, so the setChecked calls that ExchangeData makes while loading fire
    // none of these handlers.
    connect(m_auto, &QRadioButton::clicked, this, &CMaintainPage::OnAuto);
    connect(m_manual, &QRadioButton::clicked, this, &CMaintainPage::OnManual);
    connect(m_alarmOn, &QCheckBox::clicked, this, &CMaintainPage::OnAlarmOrSleepBox);
    connect(m_sleepOn, &QCheckBox::clicked, this, &CMaintainPage::OnAlarmOrSleepBox);
    connect(m_smartDisplay, &QCheckBox::clicked, this, &CMaintainPage::OnSmartDisplayBox);
    connect(m_pasuMode, &QCheckBox::clicked, this, &CMaintainPage::Refresh);
    connect(m_timeSet, &QPushButton::clicked, this, &CMaintainPage::OnTimeSet);
    connect(m_clockCheck, &QPushButton::clicked, this, &CMaintainPage::OnClockCheck);
}

void CMaintainPage::ExchangeData(bool save)
{
    // Only the radio groups and lists are exchanged; the check boxes, the slider and the LED
    // fields are handled elsewhere, and the fine-tune mode lives in Device rather than in the
    // record.
    DeviceSettingsRecord &record = DeviceSettings;
    ExchangeRadio(m_hourMode, record.HMod, save);
    ExchangeList(m_sleepStartHour, record.SleepStartHour, save);
    ExchangeList(m_sleepStartMinute, record.SleepStartMinute, save);
    ExchangeList(m_sleepStopHour, record.SleepStopHour, save);
    ExchangeList(m_sleepStopMinute, record.SleepStopMinute, save);
    ExchangeList(m_alarmHour, record.AlarmHour, save);
    ExchangeList(m_alarmMinute, record.AlarmMinute, save);
    ExchangeRadio(m_alarmRepeat, record.AlarmEveryDay, save);
    ExchangeRadio(m_sleepRepeat, record.SleepEveryDay, save);
    ExchangeRadio(m_fineTuneMode, Device.ManualFineTune, save);
    ExchangeRadio(m_temperature, record.Fahrenheit, save);
}

void CMaintainPage::SetTexts()
{
    // Runs on every page notification as well, so a changed language or device variant relabels
    // the controls.
    SetText(m_hour24, Text(Msg::Hour24));
    SetText(m_hour12, Text(Msg::Hour12));
    SetText(m_auto, Text(Msg::Auto));
    SetText(m_manual, Text(Msg::Manual));
    // Variant I devices warn with their LED instead of sounding an alarm.
    const QString alarm =
        Text(Device.VariantLetter == 'I' ? Msg::EnableLedWarning : Msg::EnableAlarm);
    SetText(m_alarmCaption, alarm);
    m_alarmOn->setAccessibleName(alarm);
    m_alarmHour->setAccessibleName(alarm);
    m_alarmMinute->setAccessibleName(alarm);
    m_alarmColon->setAccessibleName(m_alarmColon->text());
    SetText(m_alarmOnce, Text(Msg::OneTime));
    SetText(m_alarmDaily, Text(Msg::Everyday));
    const QString smart = Text(Msg::SmartDisplay);
    SetText(m_smartCaption, smart);
    m_smartDisplay->setAccessibleName(smart);
    SetText(m_celsius, Text(Msg::Celsius));
    SetText(m_fahrenheit, Text(Msg::Fahrenheit));
    SetText(m_timeSet, Text(Msg::Execute));
    SetText(m_clockCheck, Text(Msg::CheckVazav));

    const QString sleepStart = Text(Msg::StartSleepMonitor);
    SetText(m_sleepCaption, sleepStart);
    m_sleepOn->setAccessibleName(sleepStart);
    m_sleepStartHour->setAccessibleName(sleepStart);
    m_sleepStartMinute->setAccessibleName(sleepStart);
    SetText(m_sleepOnce, Text(Msg::OneTime));
    SetText(m_sleepDaily, Text(Msg::Everyday));
    const QString sleepStop = Text(Msg::StopSleepMonitor);
    SetText(m_sleepStopCaption, sleepStop);
    m_sleepStopHour->setAccessibleName(sleepStop);
    m_sleepStopMinute->setAccessibleName(sleepStop);
    const QString led = Text(Msg::LedPowerControl);
    SetText(m_ledControl, led);
    m_ledFrom->setAccessibleName(led);
    m_ledTo->setAccessibleName(led);
    const QString pasu = Text(Msg::Enable24HourMode);
    SetText(m_pasuModeCaption, pasu);
    m_pasuMode->setAccessibleName(pasu);
    SetText(m_batteryCurve, Text(Msg::BatteryCurve));
    m_diskFrame->setTitle(Text(Msg::SelectDisk));
    m_diskFrame->setAccessibleName(m_diskFrame->title());
}

void CMaintainPage::Refresh()
{
    // A device counts as present when CurrentDrive is not zero; Clock Check also needs a
    // vendor-command device and is hidden without one.
    const bool haveDevice = Device.CurrentDrive != 0;
    const bool canCheck = haveDevice && Device.VendorDevice;
    m_timeSet->setEnabled(haveDevice);
    m_clockCheck->setEnabled(canCheck);
    m_clockCheck->setVisible(canCheck);
    m_batteryCurve->setEnabled(false);
    m_batteryCurve->hide();

    for (QWidget *led : std::initializer_list<QWidget *>{m_ledControl, m_ledFrom, m_ledTo,
                                                         m_ledFromSuffix, m_ledToSuffix})
        led->hide();

    m_auto->show();
    m_manual->show();
    ShowDriftText();

    // In automatic mode a vendor-command device's own drift decides the fine tune.
    const bool tunable = !(Device.VendorDevice && Device.ManualFineTune == 0);
    for (QWidget *tune : std::initializer_list<QWidget *>{m_fineTune, m_scaleLow, m_scaleMiddle,
                                                          m_scaleHigh, m_drift})
        tune->setEnabled(tunable);

    const DeviceSettingsRecord &record = DeviceSettings;
    // The boxes are set from the record first, so the controls that depend on them below follow
    // the stored state rather than a stale click.
    m_sleepOn->setChecked(record.SleepMonitorOn != 0);
    for (QWidget *sleep : std::initializer_list<QWidget *>{
             m_sleepStartHour, m_sleepStartColon, m_sleepStartMinute, m_sleepOnce,
             m_sleepStopCaption, m_sleepStopHour, m_sleepStopColon, m_sleepStopMinute})
        sleep->setEnabled(record.SleepMonitorOn != 0);
    // The daily choice of the sleep schedule stays disabled whatever the record says.
    m_sleepDaily->setEnabled(false);

    m_alarmOn->setChecked(record.AlarmOn != 0);
    for (QWidget *alarm :
         std::initializer_list<QWidget *>{m_alarmOn, m_alarmCaption, m_alarmHour, m_alarmMinute,
                                          m_alarmColon, m_alarmOnce, m_alarmDaily})
        alarm->show();
    for (QWidget *alarm : std::initializer_list<QWidget *>{m_alarmHour, m_alarmMinute, m_alarmColon,
                                                           m_alarmOnce, m_alarmDaily})
        alarm->setEnabled(record.AlarmOn != 0);

    m_smartDisplay->setChecked(record.SmartDisplay != 0);
    m_smartDisplay->show();
    m_smartCaption->show();
    m_pasuMode->hide();
    m_pasuModeCaption->hide();
    m_celsius->show();
    m_fahrenheit->show();
}

void CMaintainPage::ShowDriftText()
{
    // Example: a value of 5 shows FasterPerDay filled with 5 in red, and -3 shows SlowerPerDay
    // filled with 3 in green, so the number shown is never negative; 0 clears the text.
    const int v = m_fineTune->value();
    if (v > 0) {
        m_drift->SetLabelColor(FasterColour);
        m_drift->setText(WithNumber(Msg::FasterPerDay, v));
    } else if (v < 0) {
        m_drift->SetLabelColor(SlowerColour);
        m_drift->setText(WithNumber(Msg::SlowerPerDay, -v));
    } else {
        m_drift->SetLabelColor(NoDriftColour);
        m_drift->setText(QString());
    }
    m_drift->setAccessibleName(m_drift->text());
    // What a sighted user reads beside the slider: the drift, or the middle of its scale.
    m_fineTune->setAccessibleName(v != 0 ? m_drift->text() : m_scaleMiddle->text());
}

void CMaintainPage::DataChanged()
{
    OnPageNotification();
}

void CMaintainPage::SettingsChanged()
{
    OnPageNotification();
}

// A full reload from the record and the device state: the drive buttons are rebuilt from the
// current volumes, and the range is set again before TAdj so the value is not clipped.
void CMaintainPage::OnPageNotification()
{
    ExchangeData(false);
    ShowDriveButtons();
    m_fineTune->setRange(-FineTuneLimit, FineTuneLimit);
    m_fineTune->setValue(DeviceSettings.TAdj);
    SetTexts();
    Refresh();
}

void CMaintainPage::ShowDriveButtons()
{
    // Every button is cleared first, so a drive that went away leaves no old label, and
    // m_currentDriveButton stays -1 unless the drive in use is found again.
    for (QPushButton *drive : m_drives) {
        drive->setFont(m_driveFont);
        drive->setText(QString());
        drive->setAccessibleName(QString());
        drive->hide();
    }
    m_currentDriveButton = -1;
    Volumes &volumes = Volumes::Current();
    const uint32_t present = volumes.LogicalDrives();
    std::size_t next = 0;
    // Drives A to C are never offered, and the scan stops once all eight buttons are used.
    // Example: with D and F removable, D: goes on button 0 and F: on button 1; if F is in use,
    // m_currentDriveButton becomes 1 and F: gets the bold font.
    for (char letter = 'D'; letter <= 'Z' && next < m_drives.size(); ++letter) {
        // Bit n of the mask stands for the letter A plus n, so D is bit 3.
        if (!(present & (1u << (letter - 'A'))))
            continue;
        if (volumes.DriveType(std::string{letter, ':', '\\'}) != DriveRemovable)
            continue;
        if (letter == Device.CurrentDrive)
            m_currentDriveButton = static_cast<int>(next);
        QPushButton *drive = m_drives[next++];
        const QString text = QStringLiteral("%1:").arg(QLatin1Char(letter));
        drive->setText(text);
        drive->setAccessibleName(text);
        drive->setFont(letter == Device.CurrentDrive ? m_currentDriveFont : m_driveFont);
        drive->show();
    }
}

// Saves the controls first so edits on the page are kept, then records automatic mode in Device
// and in the settings file, and puts the stored TAdj back on the slider.
void CMaintainPage::OnAuto()
{
    ExchangeData(true);
    Device.ManualFineTune = 0;
    ProfileFile(Paths.SettingsPath)
        .WriteString(Ini::Advance, Ini::ManualFineTune, Ini::FormatFlag(false));
    m_fineTune->setValue(DeviceSettings.TAdj);
    ShowDriftText();
    Refresh();
}

// Manual mode starts from no drift: TAdj and the slider are both zeroed after the mode is stored.
void CMaintainPage::OnManual()
{
    ExchangeData(true);
    Device.ManualFineTune = 1;
    ProfileFile(Paths.SettingsPath)
        .WriteString(Ini::Advance, Ini::ManualFineTune, Ini::FormatFlag(true));
    DeviceSettings.TAdj = 0;
    m_fineTune->setValue(0);
    ShowDriftText();
    Refresh();
}

// Both boxes are read whichever one was clicked, so one handler serves the two.
void CMaintainPage::OnAlarmOrSleepBox()
{
    DeviceSettings.AlarmOn = m_alarmOn->isChecked() ? 1 : 0;
    DeviceSettings.SleepMonitorOn = m_sleepOn->isChecked() ? 1 : 0;
    Refresh();
}

void CMaintainPage::OnSmartDisplayBox()
{
    DeviceSettings.SmartDisplay = m_smartDisplay->isChecked() ? 1 : 0;
    Refresh();
}

void CMaintainPage::OnTimeSet()
{
    ExchangeData(true);
    // Both Shift and Ctrl held: the factory set-up. Which of the two keys of each kind is
    // held cannot be told on every platform, so either one counts.
    const Qt::KeyboardModifiers keys = QGuiApplication::queryKeyboardModifiers();
    // The factory set-up also needs a FactoryDialog hook; without one the key chord falls through
    // to an ordinary Time Set.
    if (keys.testFlag(Qt::ShiftModifier) && keys.testFlag(Qt::ControlModifier) &&
        ShellHooks::Current().FactoryDialog) {
        RunFactorySetup();
        return;
    }

    // The status line is cleared before the drive check, so a refused Time Set leaves no old
    // status behind.
    SetStatusLine(u"");
    const char drive = Device.CurrentDrive;
    // Accepted drives are C to Z or '*'; a CurrentDrive of 0, meaning no device, is refused with a
    // message.
    if (!((drive >= 'C' && drive <= 'Z') || drive == '*')) {
        DialogService::Message(u"### Not found Pasu-Disk ###", Caption(), MessageOkOnly);
        return;
    }

    ExchangeData(true);
    // In manual mode the slider's value becomes TAdj; in automatic mode the stored TAdj wins and
    // is put back on the slider.
    if (Device.ManualFineTune) {
        DeviceSettings.TAdj = m_fineTune->value();
    } else {
        m_fineTune->setValue(DeviceSettings.TAdj);
        ShowDriftText();
    }
    TimeSetToDevice();
}

void CMaintainPage::TimeSetToDevice()
{
    DeviceLink &link = ProgramDeviceLink();
    TimeSetResult result;
    // A vendor-command device takes the LED flag from its hidden check box and is sent a command
    // block; a file device gets the slider value with its clock file.
    if (Device.VendorDevice) {
        DeviceSettings.LedPowerControl = m_ledControl->isChecked() ? 1 : 0;
        result = SendTimeSetBlock(link);
    } else {
        result = SendTimeSetClockFile(link, m_fineTune->value());
    }
    // A device that went away, or a write that failed, is said so: the clock was not set.
    if (result.Outcome == TimeSetOutcome::DeviceGone) {
        ShowStatus(QLatin1Char(' ') + Text(Msg::NoDevice));
        return;
    }
    if (result.Outcome == TimeSetOutcome::WriteFailed) {
        ShowStatus(QLatin1Char(' ') + Text(Msg::SetupFailed));
        return;
    }
    // Only a vendor-command device reports the time it was set to, as a two-digit year, month and
    // day with 24-hour time, and the fine tune it took.
    if (Device.VendorDevice) {
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%y-%m-%d %H:%M:%S", &result.Time);
        ShowStatus(QStringLiteral(" >>> TimeSet: %1, (%2)")
                       .arg(QString::fromLatin1(stamp))
                       .arg(result.FineTune));
        return;
    }
    // The device reads CLOCK.TXT when it is unplugged.
    QThread::msleep(500);
    DialogService::Message(Text(Msg::PlugOutToSetup).toStdU16String(), Caption(), MessageOkOnly);
}

void CMaintainPage::RunFactorySetup()
{
    // FactoryModeActive stays true for the whole set-up, including the notifications below, and is
    // cleared last.
    Device.FactoryModeActive = true;
    // A copy: the dialog may replace the hooks while it runs.
    const auto factoryDialog = ShellHooks::Current().FactoryDialog;
    factoryDialog();
    // The device in use is dropped before the page reloads, so OnPageNotification and Refresh see
    // no device and disable Time Set.
    Device.CurrentDrive = 0;
    Device.VendorDevice = false;
    Device.DeviceHoldsData = false;
    ForgetDevice(ProgramDeviceLink());
    // The set-up may have changed any disk still plugged in, and the main window did not
    // follow the plugging meanwhile: the next search reads every device afresh.
    ForgetEveryCollected(Device);
    OnPageNotification();
    // The main window's device label must not go on naming the device just forgotten.
    NotifyWindowSettingsChanged();
    Device.FactoryModeActive = false;
}

void CMaintainPage::OnClockCheck()
{
    // Without a device, ResetBeforeClockCheck runs on the record and nothing is sent.
    if (Device.CurrentDrive == 0) {
        ResetBeforeClockCheck(DeviceSettings);
        return;
    }
    // The action buttons stay disabled during the check; the Refresh at the end enables them again
    // as the device state allows, whether or not the check gave a result.
    m_timeSet->setEnabled(false);
    m_clockCheck->setEnabled(false);
    m_batteryCurve->setEnabled(false);
    SetStatusLine(u" >> Checking ...");

    // An empty result shows no status and no message; only the final Refresh runs.
    if (const auto result =
            ClockCheck(ScsiTransport::Current(), Device, DeviceSettings, Settings.Language)) {
        ShowStatus(QStringLiteral(" >> Time Difference = ") +
                   QString::fromStdString(result->Comparison.DifferenceText));
        DialogService::Message(result->Message, Caption(), MessageOkOnly | MessageIconInformation);
    }
    Refresh();
}

void CMaintainPage::MakeDriveFonts()
{
    // From the drive button's height: a small font for the letters, a large bold one
    // for the drive in use.
    const int h = qMax(1, m_drives[0]->height() - 2);
    m_driveFont = QFont(QStringLiteral("Arial"));
    m_driveFont.setPixelSize(qMax(1, h / 3));
    m_driveFont.setWeight(QFont::Normal);
    m_currentDriveFont = QFont(QStringLiteral("Arial"));
    m_currentDriveFont.setPixelSize(h);
    m_currentDriveFont.setWeight(QFont::ExtraBold);
}

void CMaintainPage::LayOut()
{
    // Geometry comes first because MakeDriveFonts reads the drive buttons' new height, so the
    // fonts are remade after the buttons are placed.
    for (const auto &[control, design] : m_design)
        control->setGeometry(DesignRect(design));
    MakeDriveFonts();
    for (int i = 0; i < DriveButtonCount; ++i)
        m_drives[static_cast<std::size_t>(i)]->setFont(
            i == m_currentDriveButton ? m_currentDriveFont : m_driveFont);
}

void CMaintainPage::resizeEvent(QResizeEvent *event)
{
    // The base class handles the resize before every control is placed again from its design
    // rectangle.
    CBitmapPage::resizeEvent(event);
    LayOut();
}
