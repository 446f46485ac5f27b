/*
 * Runs the CSV export without a window. It checks the three positional arguments, the working
 * folder and the target file, in that order, and stops at the first problem. It then finishes or
 * drops any unfinished archive change through an ArchiveTransaction before reading the archive.
 * Every failure is one prefixed line on `errors` with exit code 1.
 */
#include "CommandLineExport.h"

#include "app/ProfileFile.h"
#include "app/WorkPaths.h"
#include "archive/ArchiveTransaction.h"
#include "archive/CalendarDay.h"
#include "archive/ExportArchiveCsv.h"
#include "archive/StepArchive.h"

#include <string>
#include <system_error>

int RunCommandLineExport(const ProgramOptions &options, std::FILE *errors)
{
    // Prints the message and yields the exit code, so each check can end with `return fail(...)`.
    auto fail = [errors](const std::string &what) {
        std::fprintf(errors, "stridon2: %s\n", what.c_str());
        return 1;
    };
    if (options.ExportArguments.size() != 3)
        return fail("--export-csv needs FROM TO FILE");
    const std::string &fromText = options.ExportArguments[0];
    const std::string &toText = options.ExportArguments[1];
    const auto from = ParseIsoDate(fromText);
    if (!from)
        return fail("FROM \"" + fromText + "\" is not a day written YYYY-MM-DD");
    const auto to = ParseIsoDate(toText);
    if (!to)
        return fail("TO \"" + toText + "\" is not a day written YYYY-MM-DD");

    std::error_code ec;
    std::filesystem::path folder = options.WorkFolder;
    // An empty WorkFolder means the current directory. Only current_path can have set ec before
    // this check.
    if (folder.empty())
        folder = std::filesystem::current_path(ec);
    if (ec)
        return fail("the current folder cannot be found: " + ec.message());
    // With an error code, is_directory reports false on failure too, so a folder that cannot be
    // examined is reported as missing.
    if (!std::filesystem::is_directory(folder, ec))
        return fail("the working folder " + folder.string() + " does not exist");
    const std::string &fileText = options.ExportArguments[2];
    const std::filesystem::path file = std::filesystem::absolute(fileText, ec);
    // An empty FILE skips this message and is reported below as naming no file.
    if (ec && !fileText.empty())
        return fail("the current folder cannot be found, so FILE \"" + fileText +
                    "\" cannot be placed: " + ec.message());
    if (ec || !file.has_filename())
        return fail("FILE \"" + fileText + "\" names no file");
    // An error while examining the path counts as "not a folder", and the export then reports its
    // own failure.
    if (std::filesystem::is_directory(file, ec))
        return fail("FILE \"" + fileText + "\" is a folder");
    // An export written over a month file would put text where the steps were.
    if (IsAmongProgramFiles(folder, file))
        return fail("FILE \"" + fileText + "\" lies among the program's own files in " +
                    folder.string() + "; choose another place");
    // A change the program left unfinished is finished (or dropped) first, and no other
    // program changes the archive while it is read.
    const StepArchive archive(folder);
    ProfileFile settingsFile(MakeWorkPaths(folder).SettingsPath);
    ArchiveTransaction transaction(archive, settingsFile);
    if (transaction.Recover().Result == ArchiveRecovery::Outcome::Failed)
        return fail("an unfinished change of the archive in " + folder.string() +
                    " cannot be finished; the program's window says why");
    // PerMinute picks one row per minute, otherwise one row per day.
    const FileResult written = ExportArchiveCsv(
        archive, *from, *to, options.PerMinute ? ArchiveCsvRows::PerMinute : ArchiveCsvRows::PerDay,
        file);
    if (!written)
        return fail(written.What);
    return 0;
}
