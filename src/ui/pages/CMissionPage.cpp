#include "ui/pages/CMissionPage.h"

#include "app/DialogService.h"
#include "app/Msg.h"
#include "app/ProfileFile.h"
#include "app/SettingsSchema.h"
#include "app/WorkPaths.h"
#include "archive/ActivityMeasures.h"
#include "archive/MissionProgress.h"
#include "archive/MissionRunningTime.h"
#include "archive/MissionState.h"
#include "archive/MissionTarget.h"
#include "platform/Clock.h"
#include "state/SettingsValues.h"
#include "state/SummaryMissions.h"
#include "ui/CatalogueText.h"
#include "ui/DialogId.h"
#include "ui/FormatMessageText.h"
#include "ui/controls/CColorLabel.h"
#include "ui/controls/CPercentBar.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <utility>

namespace
{

constexpr int BackgroundPicture = 199;
constexpr int TimerId = 50;

// Dialog ids of one mission's controls.
struct MissionIds {
    int group;
    int kinds[4];
    int targetLabel, target, run, stop, bar, status;
    const char *suffix; // after the mission texts: "-A" or "-B"
};

constexpr MissionIds Ids[CMissionPage::MissionCount] = {
    {1299, {1292, 1293, 1294, 1295}, 1308, 1296, 1297, 1298, 1313, 1316, "-A"},
    {1303, {1300, 1301, 1302, 1304}, 1287, 1305, 1306, 1307, 1314, 1317, "-B"},
};

constexpr Msg::Id KindTexts[4] = {Msg::MissionSteps, Msg::MissionDistances, Msg::MissionTimes,
                                  Msg::MissionKCals};

// The page as designed, in dialog units; mission B lies MissionPitch units below A.
constexpr int MissionPitch = 140;
constexpr QRect GroupRect(8, 6, 437, 134);
constexpr int KindLeft = 24, KindTop = 22, KindWidth = 100, KindHeight = 12;
constexpr QRect TargetLabelRect(16, 46, 150, 14);
constexpr QRect TargetRect(172, 45, 90, 16);
constexpr QRect RunRect(276, 44, 72, 18);
constexpr QRect StopRect(356, 44, 72, 18);
constexpr QRect BarRect(24, 76, 404, 20);
constexpr QRect StatusRect(24, 102, 404, 24);

const QColor StatusColour(100, 100, 200);
const QColor BarColour(0, 100, 0);

QString Text(int index)
{
    return CatalogueText(index);
}

// The label over a mission's target field for a kind.
QString TargetLabelText(int kind)
{
    switch (kind) {
    case MissionSteps:
        return Text(Msg::TargetSteps);
    case MissionDistance:
        return FormatMessageText(Text(Msg::TargetDistance),
                                 {Text(Settings.UnitMode == 1 ? Msg::MileUnit : Msg::KmUnit)});
    case MissionTime:
        return Text(Msg::TargetTime);
    default:
        // Any other kind counts as calories, so it is labelled as such.
        return Text(Msg::TargetCalorie);
    }
}

int Progress(const Mission &mission)
{
    return MissionProgress(mission, Settings.StepSize, Settings.Weight);
}

} // namespace

CMissionPage::CMissionPage(QWidget *parent) : CBitmapPage(168, parent)
{
    SetBackground(BackgroundPicture);
    SetDrawMode(2);
    for (int mission = 0; mission < MissionCount; ++mission)
        CreateControls(mission);
    LayOut();

    for (int mission = 0; mission < MissionCount; ++mission) {
        ShowKind(mission, Summary.Missions[mission].Mode);
        MissionControls &c = m_missions[mission];
        c.Bar->SetShowText(true);
        c.Bar->SetPos(0);
        c.Bar->SetRange(0, 100);
        c.Bar->SetBarColor(BarColour);
        c.Bar->SetTextColor(BarColour);
        ShowTarget(mission);
    }

    Refresh();

    m_timer = new QTimer(this);
    m_timer->setInterval(RunningTimePeriodMs);
    connect(m_timer, &QTimer::timeout, this, [this] { OnTimer(TimerId); });
    m_timer->start();
}

CMissionPage::~CMissionPage()
{
    m_timer->stop();
}

void CMissionPage::CreateControls(int mission)
{
    const MissionIds &ids = Ids[mission];
    MissionControls &c = m_missions[mission];
    c.Group = new QGroupBox(this);
    SetDialogId(c.Group, ids.group);
    c.Kinds = new QButtonGroup(this);
    for (int kind = 0; kind < 4; ++kind) {
        c.Kind[kind] = new QRadioButton(c.Group);
        SetDialogId(c.Kind[kind], ids.kinds[kind]);
        c.Kinds->addButton(c.Kind[kind], kind);
    }
    connect(c.Kinds, &QButtonGroup::idClicked, this, [this](int) { OnKindChanged(); });

    c.TargetLabel = new CColorLabel(c.Group);
    SetDialogId(c.TargetLabel, ids.targetLabel);
    c.TargetLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    c.TargetLabel->SetFitToWidth(true);
    c.Target = new QLineEdit(c.Group);
    SetDialogId(c.Target, ids.target);
    c.Target->setAlignment(Qt::AlignCenter);
    c.TargetLabel->setBuddy(c.Target);

    c.Run = new QPushButton(c.Group);
    SetDialogId(c.Run, ids.run);
    c.Run->setAutoDefault(false);
    connect(c.Run, &QPushButton::clicked, this, [this, mission] { Run(mission); });
    c.Stop = new QPushButton(c.Group);
    SetDialogId(c.Stop, ids.stop);
    c.Stop->setAutoDefault(false);
    connect(c.Stop, &QPushButton::clicked, this, [this, mission] { Stop(mission); });

    c.Bar = new CPercentBar(c.Group);
    SetDialogId(c.Bar, ids.bar);
    c.Status = new CColorLabel(c.Group);
    SetDialogId(c.Status, ids.status);
    c.Status->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    c.Status->SetFitToWidth(true);
    c.Status->SetLabelColor(StatusColour);
}

void CMissionPage::ShowKind(int mission, int kind)
{
    QButtonGroup *kinds = m_missions[mission].Kinds;
    kinds->setExclusive(false);
    for (QAbstractButton *button : kinds->buttons())
        button->setChecked(kinds->id(button) == kind);
    kinds->setExclusive(true);
}

void CMissionPage::ShowTarget(int mission)
{
    const Mission &m = Summary.Missions[mission];
    MissionControls &c = m_missions[mission];
    c.Target->setText(
        QString::asprintf("%.3f", ShownMissionTarget(m.Goes, m.Mode, Settings.UnitMode)));
    c.TargetUnitMode = Settings.UnitMode;
}

void CMissionPage::DataChanged()
{
    unsigned moved = 0;
    for (int mission = 0; mission < MissionCount; ++mission) {
        const Mission &m = Summary.Missions[mission];
        const MissionControls &c = m_missions[mission];
        if (m.CurSteps != c.ShownSteps || m.CurPeriodM != c.ShownMinutes)
            moved |= 1u << mission;
    }
    Refresh(moved);
}

void CMissionPage::SettingsChanged()
{
    Refresh();
}

void CMissionPage::Run(int mission)
{
    Mission &m = Summary.Missions[mission];
    MissionControls &c = m_missions[mission];
    const double typed = Ini::ParseFraction(ToLowBytes(c.Target->text().toStdU16String()));
    m.Goes = StoredMissionTarget(typed, m.Mode, Settings.UnitMode);
    c.TargetUnitMode = Settings.UnitMode;
    // Too small a target (also an empty or unreadable one) leaves the mission idle.
    if (StartsMission(m.Goes))
        SetState(mission, 1);
}

void CMissionPage::Stop(int mission)
{
    SetState(mission, 0);
}

void CMissionPage::SetState(int mission, int running)
{
    const Clock &clock = Clock::Current();
    ProfileFile settingsFile(Paths.SettingsPath);
    SetMissionState(Summary.Missions[mission], mission, running, clock.TickCount(), clock.Now(),
                    settingsFile);
    Refresh();
}

void CMissionPage::OnKindChanged()
{
    // Both groups are taken over; the kinds are written only when a mission starts or
    // stops.
    for (int mission = 0; mission < MissionCount; ++mission)
        Summary.Missions[mission].Mode = m_missions[mission].Kinds->checkedId();
    for (int mission = 0; mission < MissionCount; ++mission) {
        MissionControls &c = m_missions[mission];
        c.TargetLabel->ShowText(TargetLabelText(Summary.Missions[mission].Mode));
        c.TargetLabel->setAccessibleName(c.TargetLabel->text());
        c.Target->setAccessibleName(c.TargetLabel->text());
    }
    m_missions[0].TargetLabel->repaint();
}

void CMissionPage::Refresh(unsigned congratulate)
{
    for (int mission = 0; mission < MissionCount; ++mission)
        RefreshMission(mission);
    UpdateRunningTimes();
    CongratulateLater(congratulate);
}

void CMissionPage::CongratulateLater(unsigned missions)
{
    // The notice is modal. Shown at once it would stop the change that brought this
    // refresh halfway: inside a language switch, the pages after this one and the
    // window's title would still speak the old language behind it, and inside the tab
    // host's making of its pages other events would reach the half-made host. It comes
    // when the event loop runs again, once per mission however many refreshes asked.
    const bool queued = m_congratulate != 0;
    m_congratulate |= missions;
    if (queued || m_congratulate == 0)
        return;
    QTimer::singleShot(0, this, [this] { Congratulate(std::exchange(m_congratulate, 0u)); });
}

void CMissionPage::RefreshMission(int mission)
{
    const MissionIds &ids = Ids[mission];
    const Mission &m = Summary.Missions[mission];
    MissionControls &c = m_missions[mission];
    const bool running = m.Status != 0;
    c.ShownSteps = m.CurSteps;
    c.ShownMinutes = m.CurPeriodM;

    c.Group->setTitle(Text(Msg::MissionTab) + QLatin1String(ids.suffix));
    c.Group->setAccessibleName(c.Group->title());
    for (int kind = 0; kind < 4; ++kind) {
        c.Kind[kind]->setText(Text(KindTexts[kind]));
        c.Kind[kind]->setAccessibleName(c.Kind[kind]->text());
    }
    c.TargetLabel->ShowText(TargetLabelText(m.Mode));
    c.TargetLabel->setAccessibleName(c.TargetLabel->text());
    c.Target->setAccessibleName(c.TargetLabel->text());
    c.Run->setText(Text(Msg::Start));
    c.Run->setAccessibleName(c.Run->text());
    c.Stop->setText(Text(Msg::Stop));
    c.Stop->setAccessibleName(c.Stop->text());
    // A running distance keeps showing its target in the unit its label names.
    if (running && m.Mode == MissionDistance && c.TargetUnitMode != Settings.UnitMode)
        ShowTarget(mission);

    c.Bar->ShowBar(running);
    if (running) {
        const int progress = Progress(m);
        c.Bar->SetPos(progress);
        c.Bar->SetWindowText(
            FormatMessageText(Text(Msg::PercentCompleted), {QString::number(progress)}));
        c.Bar->setAccessibleName(c.Bar->WindowText());
    }
    c.Status->setVisible(running);

    for (QRadioButton *kind : c.Kind)
        kind->setEnabled(!running);
    c.TargetLabel->setEnabled(!running);
    c.Target->setEnabled(!running);
    // The button that gives way hands the keyboard to the other one: a focus left on a
    // disabled button would jump to the next control, in the other mission.
    QPushButton *now = running ? c.Stop : c.Run;
    QPushButton *gone = running ? c.Run : c.Stop;
    now->setEnabled(true);
    if (gone->hasFocus())
        now->setFocus();
    gone->setEnabled(false);
}

void CMissionPage::Congratulate(unsigned missions)
{
    const QPointer<CMissionPage> page(this);
    for (int mission = 0; mission < MissionCount && page; ++mission) {
        const unsigned bit = 1u << mission;
        const Mission &m = Summary.Missions[mission];
        // While a mission's notice is open, the refreshes that the events running behind
        // it bring (a device plugged in, a setting changed) find it there already.
        if (!(missions & bit) || (m_noticeOpen & bit) || m.Status == 0 || Progress(m) <= 99)
            continue;
        const QString notice = Text(Msg::MissionCompleted) + QLatin1String(Ids[mission].suffix);
        m_noticeOpen |= bit;
        DialogService::Notice(notice.toStdU16String(), mission + 1);
        if (page)
            m_noticeOpen &= ~bit;
    }
}

void CMissionPage::OnTimer(int id)
{
    if (id == TimerId)
        UpdateRunningTimes();
}

void CMissionPage::UpdateRunningTimes()
{
    const Clock &clock = Clock::Current();
    const uint32_t tick = clock.TickCount();
    const std::time_t now = clock.Now();
    for (int mission = 0; mission < MissionCount; ++mission) {
        const Mission &m = Summary.Missions[mission];
        if (m.Status == 0)
            continue; // an idle mission keeps its hidden text
        const PeriodBreakdown time = BreakDownMilliseconds(MissionRunningMs(m, tick, now));
        CColorLabel *status = m_missions[mission].Status;
        status->ShowText(FormatMessageText(Text(Msg::RunningFor),
                                           {QString::number(time.Days), QString::number(time.Hours),
                                            QString::number(time.Minutes)}));
        status->setAccessibleName(status->text());
    }
}

void CMissionPage::LayOut()
{
    for (int mission = 0; mission < MissionCount; ++mission) {
        MissionControls &c = m_missions[mission];
        const int dy = mission * MissionPitch;
        const QRect group = DesignRect(GroupRect.translated(0, dy));
        c.Group->setGeometry(group);
        // The controls sit in the group box; the design places them on the page.
        auto place = [&](QWidget *control, const QRect &design) {
            control->setGeometry(DesignRect(design.translated(0, dy)).translated(-group.topLeft()));
        };
        for (int kind = 0; kind < 4; ++kind)
            place(c.Kind[kind], QRect(KindLeft + kind * KindWidth, GroupRect.y() + KindTop,
                                      KindWidth - 4, KindHeight));
        place(c.TargetLabel, TargetLabelRect);
        place(c.Target, TargetRect);
        place(c.Run, RunRect);
        place(c.Stop, StopRect);
        place(c.Bar, BarRect);
        place(c.Status, StatusRect);
    }
    // Both running times are written in Arial two thirds as high as their label.
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(qMax(1, m_missions[0].Status->height() * 2 / 3));
    font.setWeight(QFont::Normal);
    for (MissionControls &c : m_missions)
        c.Status->SetFontFrom(font);
}

void CMissionPage::resizeEvent(QResizeEvent *event)
{
    CBitmapPage::resizeEvent(event);
    LayOut();
}
