#pragma once

#include "ui/report/ReportBuilder.h"

#include <string>
#include <vector>

// The rows a report shows, as CSV with a header row: the row number, the day as an ISO
// date (with the start and end time of a period in the day and week reports), steps,
// steps per second, distance, speed and calories as the list shows them, in the units
// of `unitMode` (0 km, else miles) with a decimal point.
std::string ReportCsv(int mode, const std::vector<ReportRow> &rows, int unitMode);
