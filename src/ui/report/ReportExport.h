#pragma once

#include "archive/ExportArchiveCsv.h"
#include "ui/report/ReportBuilder.h"

#include <string>
#include <vector>

// The exports of the report page. Each asks for the file to write through the dialog
// service (and the archive exports first for the days), writes it whole, and says so in a
// message when that failed. False when nothing was written.

// The file name offered for the report of `mode` (the page's report mode) built for
// `date`: it names the month, the week (its Sunday to its Saturday) or the day shown.
std::string ReportFileName(int mode, const ReportDate &date);
// The report the page shows, `mode` as the page's report mode.
bool ExportReportAsCsv(int mode, const ReportDate &date, const std::vector<ReportRow> &rows,
                       int unitMode);
// The archive of the working folder for the days the user chooses, offering the days
// from the first to the last with steps (the selected date when there are none).
bool ExportArchiveAsCsv(ArchiveCsvRows rows, const ReportDate &selected);
