#pragma once

#include "device/FactorySetUp.h"
#include "platform/Hotplug.h"
#include "ui/CBitmapPage.h"
#include "ui/factory/StatusColourCycle.h"

#include <array>
#include <cstdint>

class CColorBkLabel;
class CSegmentLabel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTimer;

// The factory set-up: while it is open, every device plugged in is set up at once and
// without a question (CLOCK.TXT, marker file and the prepared folder tree for a disk,
// the command block for a device without drive letter) and counted. The status label
// says what happens and cycles its colours while it waits for the next disk. The
// window that opens it stays above other windows from then on.
class CFactoryDlg : public CBitmapPage
{
    Q_OBJECT
public:
    // Dialog ids of the controls (their object names); the static caption and the
    // picture have none of their own.
    enum ControlId {
        DateId = 1406,
        TimeId = 1407,
        CounterId = 1408,
        StatusId = 1278,
        TrackBarId = 1319,
        PreCopyId = 1500,
        SetupButtonId = 1502,
        PreCopyPathId = 2005,
        FirstStageId = 2032,
        OkId = 1,
        StaticId = -1,
    };

    // `random` gives the numbers of the colour cycle's turns; empty: std::rand.
    explicit CFactoryDlg(QWidget *parent = nullptr, StatusColourCycle::RandomSource random = {});
    ~CFactoryDlg() override;

    // The dialog now open, which takes the device-change notifications; null when none.
    static CFactoryDlg *Active();

    // Timer 1 (every second) shows the date and time, timer 2 (every 100 ms) moves the
    // colours and the track bar.
    void OnTimer(int id);
    // A device-change notification: searches for a disk and sets up a new one. One that
    // arrives while another is handled returns at once.
    void OnDeviceChange(const HotplugEvent &change = {});

    // The texts of the current language again.
    void SettingsChanged() override;

    int Counter() const { return m_counter; }
    bool Handled() const { return m_handled; }
    char RememberedDrive() const { return m_drive; }
    int Stage() const { return m_stage; }

    // The text shown while the dialog waits for a disk: what to do, and that every
    // removable disk plugged in will be set up.
    static QString WaitingText();

private:
    enum class Status { Opening, Waiting, Constructing, Done, Failed };

    void CreateControls();
    void SetTexts();
    void ExchangeStage();
    void ShowStatus(Status status, char drive = 0);
    QString StatusText() const;
    void ShowClock();
    // The count of devices set up, named for assistive technology by what it counts.
    void ShowCounter();
    void FitStatusFont();
    PreCopyOptions PreCopy() const;
    bool SetUp(char drive);

    CSegmentLabel *m_date = nullptr;
    CSegmentLabel *m_time = nullptr;
    QLabel *m_picture = nullptr;
    QLabel *m_counterLabel = nullptr;
    CColorBkLabel *m_status = nullptr;
    QSlider *m_trackBar = nullptr;
    QCheckBox *m_preCopy = nullptr;
    QPushButton *m_setupButton = nullptr;
    QLineEdit *m_preCopyPath = nullptr;
    QLabel *m_stageCaption = nullptr;
    std::array<QRadioButton *, 3> m_stages{};
    QPushButton *m_ok = nullptr;
    QTimer *m_clockTimer = nullptr;
    QTimer *m_colourTimer = nullptr;

    StatusColourCycle m_colours;
    Status m_statusShown = Status::Opening;
    char m_statusDrive = 0; // the letter a "Constructing" status names
    bool m_handled = false;
    char m_drive = 0;
    // The letters of the disks set up that are still plugged in: each is set up once
    // until it is pulled, whatever other disks come and go meanwhile.
    uint32_t m_setUpDrives = 0;
    int m_counter = 0;
    int m_stage = 0;
    int m_trackStep = 1;
};
