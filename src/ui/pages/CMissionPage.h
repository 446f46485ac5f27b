#pragma once

#include "ui/CBitmapPage.h"

class CColorLabel;
class CPercentBar;
class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

// The missions page, the third tab: two independent goals, mission A above and mission B
// below. Each has a kind (steps, distance, time or calories) and a target; while it
// runs, every collection advances its counters, and the page shows its progress, how
// long it has run, and congratulates once the target is reached, at every refresh until
// the user stops it. The missions live in Summary.Missions and the [Mission] section of
// the settings file, so they run on across restarts.
class CMissionPage : public CBitmapPage
{
    Q_OBJECT
public:
    static constexpr int MissionCount = 2;
    // The period of timer 50, which renews the running times.
    static constexpr int RunningTimePeriodMs = 30000;

    explicit CMissionPage(QWidget *parent = nullptr);
    ~CMissionPage() override;

    // Both show the counters of the last collection and renew every text. A change of
    // settings congratulates every mission past its goal; a change of the data only
    // those whose counters moved since the page last showed them, because one plug-in of
    // the device tells the pages of several changes.
    void DataChanged() override;
    void SettingsChanged() override;

    // What the buttons do, for mission 0 (A) or 1 (B).
    void Run(int mission);
    void Stop(int mission);
    // Timer 50: renews the running times.
    void OnTimer(int id);

    QTimer *RunningTimeTimer() const { return m_timer; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct MissionControls {
        QGroupBox *Group = nullptr;
        QButtonGroup *Kinds = nullptr;
        QRadioButton *Kind[4] = {};
        CColorLabel *TargetLabel = nullptr;
        QLineEdit *Target = nullptr;
        QPushButton *Run = nullptr;
        QPushButton *Stop = nullptr;
        CPercentBar *Bar = nullptr;
        CColorLabel *Status = nullptr;
        int TargetUnitMode = 0; // the unit mode the target field was filled in
        // The counters the page last showed.
        int ShownSteps = 0;
        int ShownMinutes = 0;
    };
    static constexpr unsigned EveryMission = 3; // one bit per mission

    void CreateControls(int mission);
    // Puts a kind into a radio group; a kind outside the group checks no button.
    void ShowKind(int mission, int kind);
    void ShowTarget(int mission);
    void SetState(int mission, int running);
    void OnKindChanged();
    // Renews texts, progress and what is enabled, then brings the notice of each mission
    // in `congratulate` (bit 0 A, bit 1 B) that reached its target, once the event loop
    // runs again.
    void Refresh(unsigned congratulate = EveryMission);
    void RefreshMission(int mission);
    void CongratulateLater(unsigned missions);
    // Shows the notice of each mission in `missions` that runs and reached its target,
    // unless that mission's notice is open already.
    void Congratulate(unsigned missions);
    void UpdateRunningTimes();
    void LayOut();

    MissionControls m_missions[MissionCount];
    QTimer *m_timer;
    unsigned m_congratulate = 0; // the missions whose notice waits for the event loop
    unsigned m_noticeOpen = 0;   // the missions whose notice is on the screen
};
