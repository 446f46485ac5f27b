/*
 * Offers the report page's CSV exports. Each suggests a file name and asks for a target through a
 * save dialog that starts in the home folder. It refuses a target among the program's own files,
 * writes the text and reports a failed write in an error message. ExportArchiveAsCsv first asks
 * for a day range, prefilled from the archive's first and last days with steps.
 */
#include "ui/report/ReportExport.h"

#include "app/AddedTexts.h"
#include "app/DialogService.h"
#include "app/WorkPaths.h"
#include "archive/ArchiveStepDays.h"
#include "archive/CalendarDay.h"
#include "archive/StepArchive.h"
#include "platform/FileIo.h"
#include "state/AppConstants.h"
#include "ui/report/ReportCsv.h"

#include <QDir>
#include <QString>

namespace
{

std::string StartPath(const std::string &name)
{
    return QDir(QDir::homePath()).filePath(QString::fromStdString(name)).toStdString();
}

std::string AskForFile(const std::string &suggestedName)
{
    return DialogService::SaveFile(GetAddedText(AddedText::ExportFileTitle),
                                   GetAddedText(AddedText::CsvFileFilter),
                                   StartPath(suggestedName));
}

void ShowFailure(const std::string &what)
{
    std::u16string text = GetAddedText(AddedText::ExportFailed);
    // The "%1" placeholder of the translated message takes the failure's description.
    text.replace(text.find(u"%1"), 2, QString::fromStdString(what).toStdU16String());
    DialogService::Message(text, QString::fromUtf8(ProgramName).toStdU16String(),
                           MessageOkOnly | MessageIconError);
}

bool Written(const FileResult &result)
{
    // The error is shown here, so callers only pass the boolean on.
    if (!result)
        ShowFailure(result.What);
    return bool(result);
}

// The file the user chose, or empty (and the user told why) when the export would take
// the place of one of the program's own files.
std::string Chosen(const std::string &file)
{
    if (file.empty() || !IsAmongProgramFiles(Paths.WorkFolder, file))
        return file;
    ShowFailure(file + " lies among the program's own files; choose another place");
    return {};
}
} // namespace

std::string ReportFileName(int mode, const ReportDate &date)
{
    const CalendarDay day{date.Year, date.Month, date.Day};
    if (mode == 0)
        return "Stridon2-month-" + IsoDateText(day).substr(0, 7) + ".csv";
    // Mode 1 is the week report; every other mode names the single day.
    if (mode != 1)
        return "Stridon2-day-" + IsoDateText(day) + ".csv";
    // The week shown, Sunday to Saturday, whichever of its days is selected.
    const ReportDate start = ReportBuilder::WeekStart(date);
    CalendarDay last{start.Year, start.Month, start.Day};
    const std::string first = IsoDateText(last);
    // Six NextDay steps from the Sunday reach the Saturday, through month and year ends as NextDay
    // handles them.
    for (int i = 0; i < 6; ++i)
        last = NextDay(last);
    return "Stridon2-week-" + first + "-to-" + IsoDateText(last) + ".csv";
}

bool ExportReportAsCsv(int mode, const ReportDate &date, const std::vector<ReportRow> &rows,
                       int unitMode)
{
    const std::string file = Chosen(AskForFile(ReportFileName(mode, date)));
    // Empty when the dialog was cancelled or Chosen refused the place; nothing is written then.
    if (file.empty())
        return false;
    return Written(FileIo::WriteAtomic(file, ReportCsv(mode, rows, unitMode)));
}

bool ExportArchiveAsCsv(ArchiveCsvRows rows, const ReportDate &selected)
{
    const StepArchive archive(Paths.WorkFolder);
    const CalendarDay day{selected.Year, selected.Month, selected.Day};
    const auto held = ArchiveStepDays(archive);
    // With no days holding steps, both ends of the offered range are the selected day.
    std::string first = IsoDateText(held ? held->First : day);
    std::string last = IsoDateText(held ? held->Last : day);
    // The chosen days come back as text in first and last and are parsed again; text that is not
    // an ISO date ends the export without writing.
    if (!DialogService::ChooseDays(GetAddedText(AddedText::ExportDaysTitle), first, last))
        return false;
    const auto from = ParseIsoDate(first);
    const auto to = ParseIsoDate(last);
    if (!from || !to)
        return false;
    // The suggested name records the chosen range and whether the rows are per day or per minute.
    const std::string each = rows == ArchiveCsvRows::PerDay ? "days" : "minutes";
    const std::string file =
        Chosen(AskForFile("Stridon2-" + first + "-to-" + last + "-" + each + ".csv"));
    if (file.empty())
        return false;
    return Written(ExportArchiveCsv(archive, *from, *to, rows, file));
}
