#include "ui/pages/CTotalsPage.h"

#include "app/AddedTexts.h"
#include "app/DialogService.h"
#include "app/MessageCatalogue.h"
#include "app/Msg.h"
#include "app/ProfileFile.h"
#include "app/SettingsSchema.h"
#include "app/ShellHooks.h"
#include "app/WorkPaths.h"
#include "archive/ResetArchive.h"
#include "archive/StepArchive.h"
#include "archive/TotalsTexts.h"
#include "state/SettingsValues.h"
#include "state/SummaryMissions.h"
#include "ui/CPageTabCtrl.h"
#include "ui/CatalogueText.h"
#include "ui/DialogId.h"
#include "ui/LabelText.h"
#include "ui/controls/CColorLabel.h"
#include "ui/report/CReportPage.h"

#include <QCollator>
#include <QGroupBox>
#include <QPushButton>
#include <QStringList>

#include <algorithm>

namespace
{

constexpr int TotalsTemplate = 167;
constexpr int BackgroundPicture = 208;

// Rows of the page: steps, distance, time, calories.
constexpr int NameIds[4] = {1286, 1287, 1288, 1289};
constexpr int ValueIds[4] = {1290, 1291, 1292, 1293};
constexpr Msg::Id NameTexts[4] = {Msg::TotalSteps, Msg::TotalDistance, Msg::TotalTime,
                                  Msg::TotalKCal};
constexpr int ResetId = 1310;

// The page as designed, in dialog units.
constexpr QRect FrameRect(40, 22, 373, 140);
constexpr int RowTop = 40;
constexpr int RowPitch = 28;
constexpr int RowHeight = 16;
constexpr int NameLeft = 58;
constexpr int NameWidth = 150;
constexpr int ValueLeft = 210;
constexpr int ValueWidth = 185;
constexpr QRect ResetRect(323, 172, 90, 16);

const QColor NameColour(60, 45, 20);
const QColor ValueColour(0, 0, 150);

QString Text(int index)
{
    return CatalogueText(index);
}

QString FromU16(const std::u16string &text)
{
    return QString::fromStdU16String(text);
}

} // namespace

CTotalsPage::CTotalsPage(QWidget *parent) : CBitmapPage(TotalsTemplate, parent)
{
    SetBackground(BackgroundPicture);
    SetDrawMode(2);

    m_frame = new QGroupBox(this);
    for (int row = 0; row < 4; ++row) {
        auto *name = new CColorLabel(this);
        SetDialogId(name, NameIds[row]);
        name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        name->SetFontFace(QString(), 11);
        name->SetLabelColor(NameColour);
        name->SetFitToWidth(true);
        m_names[static_cast<std::size_t>(row)] = name;

        auto *value = new CColorLabel(this);
        SetDialogId(value, ValueIds[row]);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->SetBold(true);
        value->SetFontFace(QString(), 11);
        value->SetLabelColor(ValueColour);
        value->SetFitToWidth(true);
        m_values[static_cast<std::size_t>(row)] = value;
    }
    m_reset = new QPushButton(this);
    SetDialogId(m_reset, ResetId);
    connect(m_reset, &QPushButton::clicked, this, &CTotalsPage::Reset);

    LayOut();
    Refresh();
}

void CTotalsPage::DataChanged()
{
    Refresh();
}

void CTotalsPage::SettingsChanged()
{
    Refresh();
}

void CTotalsPage::Refresh()
{
    const TotalsInput input{Summary.TotalSteps, Summary.TotalPeriod, Settings.StepSize,
                            Settings.Weight, Settings.UnitMode};
    const TotalsTexts texts = MakeTotalsTexts(input, Settings.Language);
    const QString values[4] = {FromU16(texts.Steps), FromU16(texts.Distance), FromU16(texts.Period),
                               FromU16(texts.Calories)};
    for (std::size_t row = 0; row < 4; ++row) {
        const QString name = Text(NameTexts[row]);
        m_names[row]->ShowText(LabelText(name, Settings.Language));
        m_names[row]->setAccessibleName(name);
        m_values[row]->ShowText(values[row]);
        // A screen reader reads the value itself, and names its row as the description.
        m_values[row]->setAccessibleName(values[row].trimmed());
        m_values[row]->setAccessibleDescription(name);
    }
    m_reset->setText(Text(Msg::ResetZero));
    m_reset->setAccessibleName(m_reset->text());
}

void CTotalsPage::Reset()
{
    if (Settings.AutoConfirm == 0) {
        const Answer answer =
            DialogService::Message(GetMessageText(Settings.Language, Msg::ConfirmClearAll),
                                   GetMessageText(Settings.Language, Msg::Start),
                                   MessageYesNo | MessageIconQuestion | MessageDefaultSecond);
        if (answer != Answer::Yes)
            return;
    }
    // Counters, fetch log and month files go as one change of the archive: a reset cut
    // short is finished at the next start, so totals and archive never disagree.
    const StepArchive archive(Paths.WorkFolder);
    ProfileFile settings(Paths.SettingsPath);
    if (ResetArchive(archive, settings, Summary) == ArchiveTransaction::Stage::NotCommitted) {
        Refresh();
        return; // nothing was changed; the log says why
    }
    Summary.TotalSteps = 0;
    Summary.TotalPeriod = 0;
    Refresh();

    if (auto *host = qobject_cast<CPageTabCtrl *>(parentWidget())) {
        if (auto *report = qobject_cast<CReportPage *>(host->Page(CPageTabCtrl::ReportPage)))
            report->ForgetBuild();
    }

    // A month file that stays would show in the reports again while the totals read 0.
    std::vector<std::filesystem::path> stayed;
    const bool wholeList = static_cast<bool>(archive.MonthFiles(stayed));
    if (!stayed.empty() || !wholeList) {
        QStringList names;
        for (const auto &path : stayed)
            names << QString::fromStdString(path.filename().string());
        // Named in the order of their names, numbers by their value: the months in turn,
        // not as the folder happens to list them.
        QCollator byName;
        byName.setNumericMode(true);
        std::sort(names.begin(), names.end(), byName);
        // A folder not read to the end may hold more of them: it is named itself.
        if (!wholeList)
            names << QString::fromStdString(archive.Folder().string());
        // On a narrow line the list is shortened, never the words saying what happened.
        SetStatusLineWithNames(GetAddedText(AddedText::MonthFilesNotDeleted),
                               names.join(QStringLiteral(", ")).toStdU16String());
    }
}

void CTotalsPage::LayOut()
{
    m_frame->setGeometry(DesignRect(FrameRect));
    for (std::size_t row = 0; row < 4; ++row) {
        const int top = RowTop + static_cast<int>(row) * RowPitch;
        m_names[row]->setGeometry(DesignRect(QRect(NameLeft, top, NameWidth, RowHeight)));
        m_values[row]->setGeometry(DesignRect(QRect(ValueLeft, top, ValueWidth, RowHeight)));
    }
    m_reset->setGeometry(DesignRect(ResetRect));
}

void CTotalsPage::resizeEvent(QResizeEvent *event)
{
    CBitmapPage::resizeEvent(event);
    LayOut();
}
