#pragma once

#include "support/Controls.h"
#include "ui/report/CReportList.h"
#include "ui/report/CReportPage.h"

#include <QPushButton>
#include <QRadioButton>

// The controls of the report page, found by their dialog ids.
inline CReportList &ReportList(const CReportPage &page)
{
    return FindControl<CReportList>(page, CReportPage::ListId);
}
// The radio button of report mode 0 (month), 1 (week) or 2 (day).
inline QRadioButton &ReportModeButton(const CReportPage &page, int mode)
{
    return FindControl<QRadioButton>(page, CReportPage::MonthlyId + mode);
}
inline QPushButton &ReportButton(const CReportPage &page, int id)
{
    return FindControl<QPushButton>(page, id);
}
