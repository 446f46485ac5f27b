#include "ui/factory/CFactoryDlg.h"

#include "app/AddedTexts.h"
#include "app/Msg.h"
#include "app/ProfileFile.h"
#include "app/SettingsSchema.h"
#include "app/ShellHooks.h"
#include "app/WorkPaths.h"
#include "device/FactoryScan.h"
#include "device/FactorySetUp.h"
#include "platform/Clock.h"
#include "platform/Volumes.h"
#include "state/DeviceState.h"
#include "ui/CBitmapPageAccessible.h"
#include "ui/CatalogueText.h"
#include "ui/DialogId.h"
#include "ui/DialogUnits.h"
#include "ui/LoadBitmapResource.h"
#include "ui/ProgramDeviceLink.h"
#include "ui/controls/CColorBkLabel.h"
#include "ui/controls/CSegmentLabel.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <QWindow>

#include <ctime>
#include <filesystem>
#include <limits>
#include <vector>

namespace
{

CFactoryDlg *ActiveDialog = nullptr;

constexpr int TrackLimit = 20;
constexpr int StatusPoints = 24;
constexpr int SmallestStatusPoints = 8;

// The design of the dialog in dialog units, on a template of 208 x 281.
constexpr int DesignWidth = 208;
constexpr int DesignHeight = 281;

const QColor LedBackground(236, 233, 216);
const QColor LedSegments(20, 150, 20);

template <class Control> Control *Make(QWidget *parent, int id, const QRect &rect)
{
    auto *control = new Control(parent);
    SetDialogId(control, id);
    control->setGeometry(rect);
    return control;
}

void SetText(QAbstractButton *button, const QString &text)
{
    button->setText(text);
    button->setAccessibleName(text);
}

} // namespace

CFactoryDlg *CFactoryDlg::Active()
{
    return ActiveDialog;
}

QString CFactoryDlg::WaitingText()
{
    return CatalogueText(Msg::PlugInAutoSetup) + QStringLiteral("\n\n") +
           QString::fromStdU16String(GetAddedText(AddedText::FactoryWarning));
}

CFactoryDlg::CFactoryDlg(QWidget *parent, StatusColourCycle::RandomSource random)
    : CBitmapPage(184, parent, Window), m_colours(std::move(random))
{
    SetBackground(206);
    SetDrawMode(2);
    CreateControls();

    // Opening: nothing handled, nothing counted.
    ShowCounter();
    for (CSegmentLabel *led : {m_date, m_time}) {
        led->SetBackgroundColor(LedBackground);
        led->SetSegmentColor(LedSegments);
    }
    ShowClock();

    m_status->setWordWrap(true);
    m_status->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    m_trackBar->setRange(-TrackLimit, TrackLimit);
    m_trackBar->setValue(0);

    // The pre-copy is set only in the settings file; its controls stay hidden.
    const ProfileFile settings(Paths.SettingsPath);
    const bool preCopy = settings.ReadInt(Ini::PreCopy, Ini::Enable, 0) != 0;
    m_preCopy->setChecked(preCopy);
    m_preCopy->setEnabled(false);
    m_setupButton->setEnabled(preCopy);
    m_preCopyPath->setEnabled(preCopy);
    // Read whole: the set-up refuses a source too long to take, where a cut one would
    // name another folder.
    m_preCopyPath->setText(QString::fromStdString(
        settings.ReadString(Ini::PreCopy, Ini::Path, "", std::numeric_limits<std::size_t>::max())));
    for (QWidget *hidden :
         std::initializer_list<QWidget *>{m_preCopy, m_setupButton, m_preCopyPath, m_ok})
        hidden->hide();

    m_stages[0]->setChecked(true);
    SetTexts();

    // The window that opened the set-up stays above other programs from now on, so the
    // line's operator always sees it. Set on its native window, since changing the
    // widget's flags would hide (and so end) the running main window.
    if (parent) {
        if (QWindow *window = parent->window()->windowHandle())
            window->setFlags(window->flags() | Qt::WindowStaysOnTopHint);
    }

    m_clockTimer = new QTimer(this);
    connect(m_clockTimer, &QTimer::timeout, this, [this] { OnTimer(1); });
    m_clockTimer->start(1000);
    m_colourTimer = new QTimer(this);
    connect(m_colourTimer, &QTimer::timeout, this, [this] { OnTimer(2); });
    m_colourTimer->start(100);

    ActiveDialog = this;
}

CFactoryDlg::~CFactoryDlg()
{
    m_clockTimer->stop();
    m_colourTimer->stop();
    if (ActiveDialog == this)
        ActiveDialog = nullptr;
}

void CFactoryDlg::CreateControls()
{
    const QFont dialogFont = DialogUnits::DialogFont();
    setFont(dialogFont);
    const DialogUnits units(dialogFont);
    setFixedSize(units.X(DesignWidth), units.Y(DesignHeight));
    auto rect = [&units](int x, int y, int w, int h) { return units.Rect(x, y, w, h); };

    m_date = Make<CSegmentLabel>(this, DateId, rect(6, 6, 118, 22));
    m_time = Make<CSegmentLabel>(this, TimeId, rect(128, 6, 74, 22));
    m_picture = Make<QLabel>(this, StaticId, rect(6, 32, 84, 54));
    m_picture->setPixmap(LoadBitmapResource(186));
    m_picture->setScaledContents(true);
    // A device beside a gear wheel: it repeats what the window's title says.
    CBitmapPageAccessible::MarkDecorative(m_picture);
    m_counterLabel = Make<QLabel>(this, CounterId, rect(94, 32, 108, 54));
    m_counterLabel->setAlignment(Qt::AlignCenter);
    QFont counterFont = m_counterLabel->font();
    counterFont.setPixelSize(units.Y(28));
    counterFont.setBold(true);
    m_counterLabel->setFont(counterFont);

    m_stageCaption = Make<QLabel>(this, StaticId, rect(6, 90, 196, 9));
    for (std::size_t i = 0; i < m_stages.size(); ++i) {
        m_stages[i] = Make<QRadioButton>(this, FirstStageId + static_cast<int>(i),
                                         rect(6, 99 + static_cast<int>(i) * 9, 196, 9));
        connect(m_stages[i], &QRadioButton::toggled, this, [this] { ExchangeStage(); });
    }

    m_status = Make<CColorBkLabel>(this, StatusId, rect(6, 128, 196, 126));
    m_trackBar = Make<QSlider>(this, TrackBarId, rect(6, 258, 196, 16));
    m_trackBar->setOrientation(Qt::Horizontal);
    // Moved by the timer only: a sign that the set-up is alive, not a setting.
    m_trackBar->setFocusPolicy(Qt::NoFocus);
    m_trackBar->setEnabled(false);

    m_preCopy = Make<QCheckBox>(this, PreCopyId, rect(6, 112, 60, 10));
    m_setupButton = Make<QPushButton>(this, SetupButtonId, rect(70, 112, 50, 14));
    m_preCopyPath = Make<QLineEdit>(this, PreCopyPathId, rect(6, 128, 196, 12));
    m_ok = Make<QPushButton>(this, OkId, rect(150, 262, 50, 14));
    connect(m_ok, &QPushButton::clicked, this, [this] { accept(); });
}

void CFactoryDlg::SetTexts()
{
    setWindowTitle(CatalogueText(Msg::FactoryMode));
    m_trackBar->setAccessibleName(CatalogueText(Msg::FactoryMode));
    ShowCounter();
    SetText(m_preCopy, CatalogueText(Msg::PreCopy));
    SetText(m_setupButton, CatalogueText(Msg::Setup));
    m_preCopyPath->setAccessibleName(m_preCopy->text());
    SetText(m_ok, QStringLiteral("OK"));
    // The stage texts are the same in every language.
    m_stageCaption->setText(QStringLiteral("Q9E only:"));
    m_stageCaption->setAccessibleName(m_stageCaption->text());
    const char *stageTexts[] = {"Stage-1(Set)", "Stage-2(Check)", "Stage-3(Check-01010E00)"};
    for (std::size_t i = 0; i < m_stages.size(); ++i)
        SetText(m_stages[i], QString::fromLatin1(stageTexts[i]));
    ShowStatus(m_statusShown, m_statusDrive);
}

void CFactoryDlg::ShowCounter()
{
    // The number alone says nothing to a user who does not see where it stands.
    m_counterLabel->setText(QString::number(m_counter));
    m_counterLabel->setAccessibleName(
        QString::fromStdU16String(GetAddedText(AddedText::FactorySetUpCount))
            .replace(QStringLiteral("%1"), m_counterLabel->text()));
}

void CFactoryDlg::SettingsChanged()
{
    SetTexts();
}

void CFactoryDlg::ExchangeStage()
{
    for (std::size_t i = 0; i < m_stages.size(); ++i) {
        if (m_stages[i]->isChecked())
            m_stage = static_cast<int>(i);
    }
}

void CFactoryDlg::ShowClock()
{
    const std::tm now = Clock::Current().LocalNow();
    char date[16];
    char time[16];
    std::strftime(date, sizeof date, "%Y-%m-%d", &now);
    std::strftime(time, sizeof time, "%H:%M:%S", &now);
    m_date->SetText(QString::fromLatin1(date));
    m_time->SetText(QString::fromLatin1(time));
    m_date->setAccessibleName(m_date->Text());
    m_time->setAccessibleName(m_time->Text());
}

void CFactoryDlg::OnTimer(int id)
{
    if (id == 1) {
        ShowClock();
        return;
    }
    if (id != 2)
        return;
    if (!m_handled) {
        m_colours.Step();
        const QColor background(m_colours.Red(), m_colours.Green(), m_colours.Blue());
        const QColor text(255 - m_colours.Red(), 255 - m_colours.Green(), 255 - m_colours.Blue());
        m_status->SetBackgroundColor(background);
        m_status->SetLabelColor(text, true);
    }
    const int position = m_trackBar->value() + m_trackStep;
    if (position >= TrackLimit)
        m_trackStep = -1;
    else if (position <= -TrackLimit)
        m_trackStep = 1;
    m_trackBar->setValue(position);
}

QString CFactoryDlg::StatusText() const
{
    switch (m_statusShown) {
    case Status::Opening:
    case Status::Waiting:
        return WaitingText();
    case Status::Constructing:
        return CatalogueText(Msg::DiskConstructing)
            .replace(QStringLiteral("%c"), QChar::fromLatin1(m_statusDrive));
    case Status::Done:
        return CatalogueText(Msg::SetupOk);
    case Status::Failed:
        return CatalogueText(Msg::SetupFailed);
    }
    return {};
}

void CFactoryDlg::ShowStatus(Status status, char drive)
{
    struct Colours {
        QColor Text;
        QColor Background;
    };
    const bool first = m_statusShown == Status::Opening && status == Status::Opening;
    Colours colours;
    switch (status) {
    case Status::Opening:
        colours = {QColor(200, 200, 200), QColor(0, 0, 0)};
        break;
    case Status::Waiting:
        colours = {QColor(0, 0, 0), QColor(0, 180, 0)};
        break;
    case Status::Constructing:
        colours = {QColor(0, 0, 0), QColor(100, 250, 250)};
        break;
    case Status::Done:
        colours = {QColor(255, 255, 255), QColor(0, 180, 0)};
        break;
    case Status::Failed:
        colours = {QColor(255, 255, 255), QColor(250, 10, 10)};
        break;
    }
    const bool renewOnly = status == m_statusShown && !first;
    m_statusShown = status;
    m_statusDrive = drive;
    // A language change renews the text only; the colours stay as the cycle left them.
    if (!renewOnly) {
        m_status->SetBackgroundColor(colours.Background);
        m_status->SetLabelColor(colours.Text);
    }
    const QString text = StatusText();
    m_status->setText(text);
    m_status->setAccessibleName(text);
    FitStatusFont();
    m_status->update();
}

void CFactoryDlg::FitStatusFont()
{
    // Arial 24 as long as the text fits; a long text (the warning, a long translation)
    // gets a smaller size rather than being cut off. Whatever the size, the text stands
    // in the middle of the label.
    constexpr int Margin = 4;
    m_status->SetTextOffset(0, 0);
    const QRect area = m_status->TextRect().adjusted(Margin, Margin, -Margin, -Margin);
    QRect needed;
    for (int points = StatusPoints; points >= SmallestStatusPoints; --points) {
        m_status->SetFontFace(QStringLiteral("Arial"), points);
        needed = QFontMetrics(m_status->PaintFont())
                     .boundingRect(area, m_status->TextFlags(), m_status->text());
        if (needed.height() <= area.height() && needed.width() <= area.width())
            break;
    }
    m_status->SetTextOffset(0, qMax(0, (m_status->height() - needed.height()) / 2));
}

PreCopyOptions CFactoryDlg::PreCopy() const
{
    PreCopyOptions preCopy;
    preCopy.Enable = m_preCopy->isChecked();
    preCopy.Source = m_preCopyPath->text().toStdString();
    return preCopy;
}

bool CFactoryDlg::SetUp(char drive)
{
    return FactorySetUp(ProgramDeviceLink(), drive, PreCopy());
}

void CFactoryDlg::OnDeviceChange(const HotplugEvent &)
{
    ExchangeStage();
    if (Device.FactoryChangeBusy)
        return;
    Device.FactoryChangeBusy = true;

    DeviceLink &link = ProgramDeviceLink();
    // The disk that holds the prepared tree is its source, not a device to set up.
    std::vector<std::filesystem::path> keptClear{Paths.WorkFolder};
    if (const PreCopyOptions preCopy = PreCopy(); preCopy.Enable && !preCopy.Source.empty())
        keptClear.push_back(preCopy.Source);
    const char drive = FactoryScan(link, keptClear);
    // A disk set up and pulled since frees its letter. Another disk than the one dealt
    // with, found while others stayed plugged in, is new unless it was set up before
    // and never pulled.
    m_setUpDrives &= link.Drives->LogicalDrives();
    const uint32_t letter = drive >= 'A' && drive <= 'Z' ? 1u << (drive - 'A') : 0;
    if (letter)
        m_handled = (m_setUpDrives & letter) != 0;
    else if (drive && drive != m_drive)
        m_handled = false;
    if (!drive) {
        m_handled = false;
        m_drive = 0;
        ShowStatus(Status::Waiting);
    } else if (!m_handled) {
        m_handled = true;
        ShowStatus(Status::Constructing, drive);
        m_status->setFocus();
        PumpMessages();
        m_drive = drive;
        if (SetUp(drive)) {
            m_setUpDrives |= letter;
            ++m_counter;
            ShowCounter();
            ShowStatus(Status::Done);
        } else {
            ShowStatus(Status::Failed);
            m_handled = false;
        }
    }
    Device.FactoryChangeBusy = false;
}
