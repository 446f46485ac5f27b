#pragma once

#include "archive/ExportArchiveCsv.h"
#include "ui/CBitmapPage.h"
#include "ui/report/ReportBuilder.h"

#include <vector>

class CCurveChart;
class CReportList;
class QButtonGroup;
class QMenu;
class QPushButton;
class QRadioButton;

// The report page, the first tab: for the date picked on the main window's calendar
// it shows a month report (one row per day with steps), a week report or a day report
// (one row per active period) from the step archive, with the steps over time on the
// curve chart. A listed day or period can be deleted from the archive. The page keeps
// nothing of its own but the report mode, stored as ReportMode in the settings file.
class CReportPage : public CBitmapPage
{
    Q_OBJECT
public:
    // Dialog ids of the controls (their object names).
    enum ControlId {
        CurveId = 1279,
        ListId = 1269,
        MonthlyId = 1284,
        WeeklyId = 1285,
        DailyId = 1286,
        DeleteId = 112,
        SleepId = 2006,
    };

    explicit CReportPage(QWidget *parent = nullptr);
    ~CReportPage() override;

    // Each rebuilds everything from the archive, the settings and the selected date.
    void DataChanged() override;
    void SettingsChanged() override;
    void DateSelected() override;

    // The report mode the radio group shows: 0 month, 1 week, 2 day, -1 none checked.
    int ReportMode() const;
    // What the Delete button does.
    void DeleteSelected();
    // Forgets the last build (the archive was emptied behind the page's back), so that
    // the report is built anew when the page is next shown.
    void ForgetBuild();

    // The exports of the page's context menu: the report shown, or the archive per day
    // or per minute, as CSV. The list's context menu adds the sort by each column.
    QMenu *MakeExportMenu(QWidget *parent);
    bool ExportReport();
    bool ExportArchive(ArchiveCsvRows rows);

    // How often the report was built anew since the page opened.
    int BuildCount() const { return m_buildCount; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void InsertColumns();
    void DeleteColumns();
    void SetTexts();
    void ShowMode(int mode);
    void Refresh();
    void OnModeClicked();
    void Rebuild(int mode);
    // A hidden page builds its report when it is next shown, not at each notification.
    void RebuildNowOrWhenShown();
    void BuildIfWaiting();
    void FillList();
    // Widens the columns whose values are wider than the column's width as inserted.
    void FitColumnsToValues();
    // The rows of the list, in the order shown.
    std::vector<ReportRow> ShownRows() const;
    void FeedChart();
    // The chart's accessible name and description: the report and its sums.
    void DescribeChart();
    void DrawCurve();
    void LayOut();
    // The exports, and over the list also the sort by each column.
    void ShowContextMenu(const QPoint &globalPosition, bool overList);

    ReportBuilder m_builder;
    CCurveChart *m_chart = nullptr;
    CReportList *m_list;
    QButtonGroup *m_modes;
    QRadioButton *m_monthly;
    QRadioButton *m_weekly;
    QRadioButton *m_daily;
    QPushButton *m_delete;
    QPushButton *m_sleep;
    // The width of each column as inserted: the design's, or its heading's when wider.
    std::vector<int> m_columnWidths;
    int m_buildCount = 0;
    bool m_rebuildWhenShown = false;
};
