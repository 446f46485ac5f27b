/*
 * Turns the report page's rows into CSV text. It first builds a header whose columns depend on the
 * report mode and the distance unit. Each row then has its cells trimmed, and its date cell
 * becomes an ISO date (plus start and end times outside mode 0) when ParseReportRange accepts it.
 * The rows go to a CsvWriter, whose text is returned.
 */
#include "ui/report/ReportCsv.h"

#include "archive/CalendarDay.h"
#include "archive/CsvWriter.h"
#include "ui/report/ReportRange.h"

#include <cstdio>

namespace
{

std::string Trimmed(const std::string &text)
{
    // Empty or all-space text gives an empty string; otherwise both ends lose their spaces, e.g. "
    // 12  " gives first 2 and last 3, so substr(2, 2) is "12".
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string TimeText(int minute)
{
    char text[16];
    // Minute of the day as hh:mm, e.g. 605 gives 10:05.
    std::snprintf(text, sizeof text, "%02d:%02d", minute / 60, minute % 60);
    return text;
}

} // namespace

std::string ReportCsv(int mode, const std::vector<ReportRow> &rows, int unitMode)
{
    const bool days = mode == 0;
    const std::string unit = unitMode == 0 ? "km" : "mile";
    std::vector<std::string> header = {"No", "Date"};
    if (!days)
        header.insert(header.end(), {"Start", "End"});
    header.insert(header.end(), {"Steps", "Steps per second", "Distance (" + unit + ")",
                                 "Speed (" + unit + "/h)", "Calories (kcal)"});
    CsvWriter csv;
    csv.AddRow(header);
    for (const ReportRow &row : rows) {
        // Cells[0] is the row number and Cells[1] the date text; the cells from index 2 on follow
        // the date columns in their own order.
        std::vector<std::string> fields = {Trimmed(row.Cells[0])};
        const std::string &when = row.Cells[1];
        // The date text is widened byte by byte into the UTF-16 form ParseReportRange takes.
        const auto range = ParseReportRange(mode, std::u16string(when.begin(), when.end()));
        if (range) {
            fields.push_back(IsoDateText({range->Year, range->Month, range->Day}));
            if (!days) {
                fields.push_back(TimeText(range->FirstMinute));
                fields.push_back(TimeText(range->LastMinute));
            }
        } else {
            // Not a text the page builds; kept as it stands.
            fields.push_back(Trimmed(when));
            if (!days)
                fields.insert(fields.end(), {"", ""});
        }
        for (std::size_t column = 2; column < row.Cells.size(); ++column)
            fields.push_back(Trimmed(row.Cells[column]));
        csv.AddRow(fields);
    }
    return csv.Text();
}
