/*
 * Builds the report page: a curve chart over a report list, with month, week and day radio buttons
 * and a delete button, all placed from dialog-unit rectangles. A ReportBuilder reads the step
 * archive for the selected date and mode. When its result is not Kept, FillList copies its rows
 * into the list and FeedChart sets the chart's ranges, units and colours before DrawCurve adds the
 * segments. Data, settings and date changes all go through Refresh, which clears the builder's
 * cache and recreates the columns. It then rebuilds at once if the page is visible, or leaves the
 * work to showEvent. The chosen mode is written to the settings profile on each click. Context
 * menus offer CSV exports and, over the list, sorting.
 */
#include "ui/report/CReportPage.h"

#include "app/AddedTexts.h"
#include "app/DialogService.h"
#include "app/Msg.h"
#include "app/ProfileFile.h"
#include "app/SettingsSchema.h"
#include "app/WorkPaths.h"
#include "archive/StepArchive.h"
#include "state/AppConstants.h"
#include "state/DeviceState.h"
#include "state/SelectedDate.h"
#include "state/SettingsValues.h"
#include "ui/CatalogueText.h"
#include "ui/DialogId.h"
#include "ui/DialogUnits.h"
#include "ui/LabelText.h"
#include "ui/report/CCurveChart.h"
#include "ui/report/CReportList.h"
#include "ui/report/ReportExport.h"
#include "ui/report/ReportRange.h"
#include "ui/report/ReportSortMenu.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStyle>

namespace
{

constexpr int BackgroundPicture = 206;

// The page as designed, in dialog units.
constexpr QRect CurveRect(3, 5, 443, 102);
// LayOut turns these design rectangles into pixels through DesignRect.
constexpr QRect ListRect(3, 111, 443, 156);
constexpr QRect MonthlyRect(6, 270, 80, 12);
constexpr QRect WeeklyRect(90, 270, 80, 12);
// The day button uses the place of the week button, which the constructor hides.
constexpr QRect DailyRect(90, 270, 80, 12);
constexpr QRect SleepRect(300, 269, 80, 14);
constexpr QRect DeleteRect(396, 269, 50, 14);

// The design width is a minimum; InsertColumns and FitColumnsToValues only widen it.
struct ColumnDesign {
    int text; // catalogue entry; -1 for the row number
    Qt::Alignment alignment;
    int width;
    bool unitWord; // the heading takes the unit word for its "%s"
};

// The position in this table is the list column index. FillList puts each row's cells into columns
// in the same order.
constexpr ColumnDesign Columns[] = {
    {-1, Qt::AlignHCenter, 45, false},
    {Msg::Hours, Qt::AlignHCenter, 170, false},
    {Msg::Steps, Qt::AlignRight, 80, false},
    {Msg::StepsPerSecond, Qt::AlignRight, 80, false},
    {Msg::DistanceColumn, Qt::AlignRight, 95, true},
    {Msg::SpeedColumn, Qt::AlignRight, 100, true},
    {Msg::CalorieColumn, Qt::AlignRight, 90, false},
};

// FillList colours rows by their position when filled: row 0 gets the even colour, row 1 the odd
// one.
const QColor EvenRowColour(220, 200, 255);
const QColor OddRowColour(220, 255, 200);

QString ColumnHeading(const ColumnDesign &column)
{
    // The row-number column has a fixed heading that does not come from the catalogue.
    if (column.text < 0)
        return QStringLiteral(" No");
    QString heading = CatalogueText(column.text);
    // UnitMode 0 puts the km word in place of "%s"; any other mode puts the mile word there.
    if (column.unitWord)
        heading.replace(QStringLiteral("%s"),
                        CatalogueText(Settings.UnitMode == 0 ? Msg::KmUnit : Msg::MileUnit));
    return heading;
}

// The settings and display mode that go into a report, read again for every rebuild.
ReportSettings CurrentSettings()
{
    return ReportSettings{Settings.SlightMoving, Settings.StepSize, Settings.UnitMode,
                          Device.DisplayMode, Settings.Weight};
}

} // namespace

CReportPage::CReportPage(QWidget *parent) : CBitmapPage(164, parent)
{
    SetBackground(BackgroundPicture);
    SetDrawMode(2);

    m_list = new CReportList(this);
    SetDialogId(m_list, ListId);
    m_monthly = new QRadioButton(this);
    SetDialogId(m_monthly, MonthlyId);
    m_weekly = new QRadioButton(this);
    SetDialogId(m_weekly, WeeklyId);
    m_daily = new QRadioButton(this);
    SetDialogId(m_daily, DailyId);
    m_delete = new QPushButton(this);
    SetDialogId(m_delete, DeleteId);
    m_sleep = new QPushButton(this);
    SetDialogId(m_sleep, SleepId);
    m_modes = new QButtonGroup(this);
    m_modes->addButton(m_monthly, 0);
    m_modes->addButton(m_weekly, 1);
    m_modes->addButton(m_daily, 2);
    // The week report is reached only through a stored mode.
    m_weekly->hide();
    m_weekly->setEnabled(false);
    m_sleep->hide();
    // idClicked fires only on a user click, not on the setChecked calls in ShowMode. A stored mode
    // is therefore shown without being written back or rebuilt.
    connect(m_modes, &QButtonGroup::idClicked, this, [this](int) { OnModeClicked(); });
    connect(m_delete, &QPushButton::clicked, this, &CReportPage::DeleteSelected);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { ShowContextMenu(mapToGlobal(at), false); });
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        ShowContextMenu(m_list->viewport()->mapToGlobal(at), true);
    });
    // Not every keyboard has a menu key: Shift+F10 opens the menu too, over the control
    // the keyboard is on (on the list, at its current row).
    auto *menuKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), this);
    // The shortcut works only while the focus is on the page or one of its children.
    menuKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(menuKey, &QShortcut::activated, this, [this] {
        QWidget *at = QApplication::focusWidget();
        // On the list, the menu opens at the current row after scrolling to it, and it includes
        // the sort entries.
        if (at == m_list) {
            ShowContextMenu(m_list->viewport()->mapToGlobal(m_list->KeyboardMenuPoint()), true);
            return;
        }
        // A focus widget outside the page falls back to the page itself, so the menu opens at the
        // page's centre.
        if (!at || !isAncestorOf(at))
            at = this;
        ShowContextMenu(at->mapToGlobal(at->rect().center()), false);
    });

    m_list->SetGridLines(true);
    // The list is emptied and given its columns and texts before the chart exists and before any
    // report is built.
    m_list->DeleteAllItems();
    InsertColumns();
    SetTexts();

    // The last stored report mode; mode 0 (monthly) when none is stored.
    const int mode = ProfileFile(Paths.SettingsPath).ReadInt(Ini::Current, Ini::ReportMode, 0);
    m_builder.ResetCache();
    // The chart is created without a parent; Create places it on the page at the design rectangle.
    m_chart = new CCurveChart;
    SetDialogId(m_chart, CurveId);
    m_chart->Create(DesignRect(CurveRect), this);
    LayOut();
    // When the chart remakes its layers after a resize, the curve is drawn again from the
    // builder's last chart.
    connect(m_chart, &CCurveChart::LayersRemade, this, &CReportPage::DrawCurve);
    ShowMode(mode);
    // Built when the page is first shown: a page that waits behind another tab reads
    // no archive and fills no list.
    m_rebuildWhenShown = true;
}

CReportPage::~CReportPage() = default;

int CReportPage::ReportMode() const
{
    return m_modes->checkedId();
}

void CReportPage::ShowMode(int mode)
{
    // A stored mode outside the group leaves every button unchecked.
    m_modes->setExclusive(false);
    for (QAbstractButton *button : m_modes->buttons())
        button->setChecked(m_modes->id(button) == mode);
    m_modes->setExclusive(true);
}

void CReportPage::InsertColumns()
{
    const QFontMetrics metrics(m_list->horizontalHeader()->font());
    // The margin adds both header margins plus 6 pixels to the heading's text width.
    const int margins = 2 * m_list->style()->pixelMetric(QStyle::PM_HeaderMargin) + 6;
    m_columnWidths.clear();
    int index = 0;
    for (const ColumnDesign &column : Columns) {
        const QString heading = ColumnHeading(column);
        // A translation longer than its column widens the column instead of being cut.
        const int width = qMax(column.width, metrics.horizontalAdvance(heading) + margins);
        m_list->InsertColumn(index++, heading, column.alignment, width);
        // These widths are kept as the minimums that FitColumnsToValues widens from.
        m_columnWidths.push_back(width);
    }
}

void CReportPage::FitColumnsToValues()
{
    // A value wider than its column (a day of very many steps) widens the column instead
    // of being cut; a report whose values fit keeps the columns as designed.
    for (int column = 0; column < static_cast<int>(m_columnWidths.size()); ++column)
        m_list->setColumnWidth(column, qMax(m_columnWidths[static_cast<std::size_t>(column)],
                                            m_list->ColumnTextWidth(column)));
}

void CReportPage::DeleteColumns()
{
    // Removing column 0 until none are left deletes every column, whatever the count.
    while (m_list->GetColumnCount() > 0)
        m_list->DeleteColumn(0);
}

void CReportPage::SetTexts()
{
    m_monthly->setText(CatalogueText(Msg::MonthReport));
    m_weekly->setText(CatalogueText(Msg::WeekReport));
    m_daily->setText(CatalogueText(Msg::DayReport));
    m_delete->setText(CatalogueText(Msg::Delete));
    m_sleep->setText(CatalogueText(Msg::SleepQuality));
}

void CReportPage::DataChanged()
{
    // Data, settings and date changes all take the same full path through Refresh.
    Refresh();
}

void CReportPage::SettingsChanged()
{
    Refresh();
}

void CReportPage::DateSelected()
{
    Refresh();
}

void CReportPage::Refresh()
{
    // Columns are rebuilt as well as rows, so the headings pick up a changed unit word or
    // catalogue text.
    m_builder.ResetCache();
    m_list->DeleteAllItems();
    DeleteColumns();
    m_list->SetGridLines(true);
    InsertColumns();
    SetTexts();
    RebuildNowOrWhenShown();
}

void CReportPage::ForgetBuild()
{
    // This resets only the builder's cache and rebuilds; the columns and texts stay as they are.
    m_builder.ResetCache();
    RebuildNowOrWhenShown();
}

void CReportPage::RebuildNowOrWhenShown()
{
    // A hidden page only sets the flag; showEvent and ExportReport build it later through
    // BuildIfWaiting.
    if (isVisible())
        Rebuild(ReportMode());
    else
        m_rebuildWhenShown = true;
}

void CReportPage::BuildIfWaiting()
{
    if (m_rebuildWhenShown) {
        // The flag is cleared before the build, so a second call during the build does not build
        // again.
        m_rebuildWhenShown = false;
        Rebuild(ReportMode());
    }
}

void CReportPage::showEvent(QShowEvent *event)
{
    CBitmapPage::showEvent(event);
    BuildIfWaiting();
}

void CReportPage::OnModeClicked()
{
    const int mode = ReportMode();
    // The mode is stored before the rebuild, so the next page created reads it in its constructor.
    ProfileFile(Paths.SettingsPath).WriteInt(Ini::Current, Ini::ReportMode, mode);
    Rebuild(mode);
}

void CReportPage::Rebuild(int mode)
{
    const ReportDate date{SelectedDate.Year, SelectedDate.Month, SelectedDate.Day};
    const StepArchive archive(Paths.WorkFolder);
    // When the builder reports Kept, the list, the chart and m_buildCount are all left unchanged.
    if (m_builder.Rebuild(mode, date, CurrentSettings(), archive) == ReportBuilder::Outcome::Kept)
        return;
    ++m_buildCount;
    FillList();
    FeedChart();
}

void CReportPage::FillList()
{
    // Updates are off while many rows are filled. Each InsertItem and SetItemText also resets the
    // list's sort record, so a rebuilt list always starts unsorted.
    m_list->setUpdatesEnabled(false);
    m_list->DeleteAllItems();
    int position = 0;
    for (const ReportRow &row : m_builder.Rows()) {
        const int at = m_list->InsertItem(position, QString::fromStdString(row.Cells[0]));
        for (int column = 1; column < static_cast<int>(row.Cells.size()); ++column)
            m_list->SetItemText(
                at, column, QString::fromStdString(row.Cells[static_cast<std::size_t>(column)]));
        // Column -1 colours every cell of the row. No redraw is asked for, since updates are off
        // until the fill ends.
        m_list->SetItemBkColor(at, -1, position % 2 == 0 ? EvenRowColour : OddRowColour, false);
        ++position;
    }
    // Columns are widened only after every text is in, since the width is measured from the texts.
    FitColumnsToValues();
    m_list->setUpdatesEnabled(true);
    m_list->viewport()->update();
}

void CReportPage::FeedChart()
{
    const ReportChart &chart = m_builder.Chart();
    // Both Y axes start at 0 and their labels show no decimals.
    m_chart->SetYRanges(0, chart.LeftMax, 0, chart.RightMax, 0);
    m_chart->SetXRange(chart.XLower, chart.XUpper, chart.XLabelMode);
    m_chart->SetYUnits(CatalogueText(Msg::Steps), CatalogueText(Msg::Calorie));
    m_chart->SetXUnits(CatalogueText(chart.XUnitsText));
    m_chart->SetBackgroundColor(QColor(0, 0, 64));
    m_chart->SetGridColor(QColor(192, 192, 255));
    m_chart->SetLineColor(QColor(200, 50, 50), true);
    DrawCurve();
    DescribeChart();
}

void CReportPage::DescribeChart()
{
    // What a screen reader says of the curve and the list: the report they show, and
    // for the curve the report's sums.
    const ReportMeasures &totals = m_builder.Totals();
    const QString unit = CatalogueText(Settings.UnitMode == 0 ? Msg::KmUnit : Msg::MileUnit);
    QAbstractButton *mode = m_modes->checkedButton();
    // A stored mode outside the group checks no button and builds a day report.
    const QString report = mode ? mode->text() : CatalogueText(Msg::DayReport);
    m_chart->setAccessibleName(report);
    m_list->setAccessibleName(report);
    const auto label = [](int entry) { return LabelText(CatalogueText(entry), Settings.Language); };
    // This gives, for example, "<total steps> 1234, <total distance> 0.850 km <total kcal>
    // 45.000", with the labels taken from the catalogue.
    m_chart->setAccessibleDescription(QStringLiteral("%1 %2, %3 %4 %5, %6 %7")
                                          .arg(label(Msg::TotalSteps))
                                          .arg(totals.Steps)
                                          .arg(label(Msg::TotalDistance))
                                          .arg(totals.Distance, 0, 'f', 3)
                                          .arg(unit, label(Msg::TotalKCal))
                                          .arg(totals.Calories, 0, 'f', 3));
}

// Every setter of the chart clears the curve, so the curve always comes last.
void CReportPage::DrawCurve()
{
    const ReportChart &chart = m_builder.Chart();
    const auto &values = chart.Values;
    const double perUnit = chart.ValuesPerXUnit;
    // The test i + 1 < size draws nothing for zero or one value, and it cannot wrap for an empty
    // vector.
    for (std::size_t i = 0; i + 1 < values.size(); ++i) {
        // X is the value's index divided by values per X unit, plus XLower. With 60 values per
        // unit and XLower 0, value 30 lands at x 0.5.
        const double x1 = static_cast<double>(i) / perUnit + chart.XLower;
        double x2 = static_cast<double>(i + 1) / perUnit + chart.XLower;
        const double y1 = values[i];
        double y2 = values[i + 1];
        // In bar mode each value becomes a vertical line at its own x, from the value down to 0.
        if (chart.Bars) {
            x2 = x1;
            y2 = 0;
        }
        m_chart->AddSegment(x1, y1, x2, y2);
    }
    // The added segments appear only when the chart paints its layers again.
    m_chart->update();
}

void CReportPage::DeleteSelected()
{
    const int mode = ReportMode();
    const int row = m_list->GetFirstSelectedItem();
    // With no row selected, nothing is asked and nothing is deleted.
    if (row < 0)
        return;
    // Taken before asking: while the question is open a collection may rebuild the list,
    // and the row at this position may then be another day or period.
    const std::u16string text = m_list->GetItemText(row, 1).toStdU16String();
    // A nonzero AutoConfirm skips the question and deletes at once.
    if (Settings.AutoConfirm == 0) {
        // The question numbers rows from 1.
        const QString question =
            QStringLiteral("Item-%1, %2").arg(row + 1).arg(CatalogueText(Msg::ConfirmDelete));
        const Answer answer = DialogService::Message(
            question.toStdU16String(), QString::fromUtf8(ProgramName).toStdU16String(),
            MessageYesNo | MessageTopMost | MessageDefaultSecond);
        if (answer != Answer::Yes)
            return;
    }
    // The range is read from the row's column 1 text for the current mode. If that text does not
    // parse, nothing is deleted, but the page is still refreshed.
    if (const auto range = ParseReportRange(mode, text))
        DeleteReportRange(StepArchive(Paths.WorkFolder), *range);
    Refresh();
}

QMenu *CReportPage::MakeExportMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    // Each action gets an object name so it can be found by name. It is connected with the menu as
    // the context, so the connection ends when the menu is deleted.
    auto add = [menu](AddedText text, const char *name, auto action) {
        QAction *item = menu->addAction(QString::fromStdU16String(GetAddedText(text)));
        item->setObjectName(QString::fromLatin1(name));
        QObject::connect(item, &QAction::triggered, menu, action);
    };
    add(AddedText::ExportReportCsv, "ExportReport", [this] { ExportReport(); });
    add(AddedText::ExportDaysCsv, "ExportDays", [this] { ExportArchive(ArchiveCsvRows::PerDay); });
    add(AddedText::ExportMinutesCsv, "ExportMinutes",
        [this] { ExportArchive(ArchiveCsvRows::PerMinute); });
    return menu;
}

void CReportPage::ShowContextMenu(const QPoint &globalPosition, bool overList)
{
    QMenu *menu = MakeExportMenu(this);
    if (overList) {
        menu->addSeparator();
        AddReportSortMenu(*menu, *m_list);
    }
    // popup returns at once, and the menu deletes itself when closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPosition);
}

bool CReportPage::ExportReport()
{
    // A pending build runs first, so a hidden page does not export an empty or stale list.
    BuildIfWaiting();
    const ReportDate date{SelectedDate.Year, SelectedDate.Month, SelectedDate.Day};
    return ExportReportAsCsv(ReportMode(), date, ShownRows(), Settings.UnitMode);
}

std::vector<ReportRow> CReportPage::ShownRows() const
{
    // The list holds the rows as built, in the order the user sorted them to.
    std::vector<ReportRow> rows(static_cast<std::size_t>(m_list->GetItemCount()));
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (std::size_t column = 0; column < rows[row].Cells.size(); ++column)
            rows[row].Cells[column] =
                m_list->GetItemText(static_cast<int>(row), static_cast<int>(column)).toStdString();
    }
    return rows;
}

bool CReportPage::ExportArchive(ArchiveCsvRows rows)
{
    const ReportDate date{SelectedDate.Year, SelectedDate.Month, SelectedDate.Day};
    return ExportArchiveAsCsv(rows, date);
}

void CReportPage::LayOut()
{
    const DialogUnits units(DialogUnits::DialogFont());
    auto placeFixedHeight = [&](const QRect &design) {
        // The position and width come from DesignRect; the height is recomputed from the design
        // height in dialog units.
        QRect r = DesignRect(design);
        r.setHeight(units.Y(design.height()));
        return r;
    };
    auto place = [this](const QRect &design) { return DesignRect(design); };
    // The chart is placed only once it exists.
    if (m_chart)
        m_chart->setGeometry(place(CurveRect));
    m_list->setGeometry(place(ListRect));
    m_monthly->setGeometry(placeFixedHeight(MonthlyRect));
    m_weekly->setGeometry(placeFixedHeight(WeeklyRect));
    m_daily->setGeometry(placeFixedHeight(DailyRect));
    m_sleep->setGeometry(placeFixedHeight(SleepRect));
    m_delete->setGeometry(placeFixedHeight(DeleteRect));
}

void CReportPage::resizeEvent(QResizeEvent *event)
{
    CBitmapPage::resizeEvent(event);
    // Children are placed again after the base class has handled the new size.
    LayOut();
}
