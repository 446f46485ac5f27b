#pragma once

#include "ui/CBitmapPage.h"

#include <QFont>
#include <QRect>

#include <array>
#include <utility>
#include <vector>

class CColorLabel;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

// The maintenance page: shows and edits the device settings record (hour mode, the
// clock fine tune in automatic or manual mode, alarm, smart display, temperature unit),
// sets the device's clock with them ("Time Set": a command block to a vendor-command
// device, a rewrite of CLOCK.TXT on a file device) and checks how far a vendor-command
// device's clock has drifted ("Clock Check"). Shift and Ctrl held on "Time Set" open the
// factory set-up instead.
//
// The controls mirror the record only at the moments the page loads them (opening and
// the page notifications) or takes their values back (the actions). Some controls of the
// device's sleep schedule and LED power stay hidden but still carry their values through
// that exchange, so those settings travel back to the device unchanged.
class CMaintainPage : public CBitmapPage
{
    Q_OBJECT
public:
    explicit CMaintainPage(QWidget *parent = nullptr);
    ~CMaintainPage() override;

    void DataChanged() override;
    void SettingsChanged() override;

    // The actions, as their buttons run them.
    void OnTimeSet();
    void OnClockCheck();

    // Drive buttons: up to eight removable drives from D onward.
    static constexpr int DriveButtonCount = 8;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void CreateControls();
    // The exchange between the controls and the record: towards the controls (false)
    // or back into the record (true).
    void ExchangeData(bool save);
    void SetTexts();
    void Refresh();
    void ShowDriftText();
    void OnPageNotification();
    void ShowDriveButtons();
    void OnAuto();
    void OnManual();
    void OnAlarmOrSleepBox();
    void OnSmartDisplayBox();
    void RunFactorySetup();
    void TimeSetToDevice();
    void MakeDriveFonts();
    void LayOut();
    // Makes a control of the page with its dialog id and its place in the design.
    template <class Control> Control *Make(int id, const QRect &design);

    QGroupBox *m_frame;
    QRadioButton *m_hour24;
    QRadioButton *m_hour12;
    QButtonGroup *m_hourMode;
    QSlider *m_fineTune;
    CColorLabel *m_scaleLow;
    CColorLabel *m_scaleMiddle;
    CColorLabel *m_scaleHigh;
    CColorLabel *m_drift;
    QRadioButton *m_auto;
    QRadioButton *m_manual;
    QButtonGroup *m_fineTuneMode;
    QCheckBox *m_alarmOn;
    QLabel *m_alarmCaption;
    QComboBox *m_alarmHour;
    QLabel *m_alarmColon;
    QComboBox *m_alarmMinute;
    QRadioButton *m_alarmOnce;
    QRadioButton *m_alarmDaily;
    QButtonGroup *m_alarmRepeat;
    QCheckBox *m_smartDisplay;
    QLabel *m_smartCaption;
    QRadioButton *m_celsius;
    QRadioButton *m_fahrenheit;
    QButtonGroup *m_temperature;
    QPushButton *m_timeSet;
    QPushButton *m_clockCheck;

    // Kept hidden.
    QCheckBox *m_sleepOn;
    QLabel *m_sleepCaption;
    QComboBox *m_sleepStartHour;
    QComboBox *m_sleepStartMinute;
    QLabel *m_sleepStartColon;
    QRadioButton *m_sleepOnce;
    QRadioButton *m_sleepDaily;
    QButtonGroup *m_sleepRepeat;
    QLabel *m_sleepStopCaption;
    QComboBox *m_sleepStopHour;
    QComboBox *m_sleepStopMinute;
    QLabel *m_sleepStopColon;
    QCheckBox *m_ledControl;
    QLineEdit *m_ledFrom;
    QLineEdit *m_ledTo;
    QLabel *m_ledFromSuffix;
    QLabel *m_ledToSuffix;
    QCheckBox *m_pasuMode;
    QLabel *m_pasuModeCaption;
    QPushButton *m_batteryCurve;
    QGroupBox *m_diskFrame;

    std::array<QPushButton *, DriveButtonCount> m_drives{};
    std::vector<std::pair<QWidget *, QRect>> m_design;
    int m_currentDriveButton = -1; // the button of the drive in use, -1 when none shows it
    QFont m_driveFont;
    QFont m_currentDriveFont;
};
