/*
 * Decides before any display is needed whether one is needed at all, then parses the real options
 * with QCommandLineParser into ProgramOptions. Conflicts and malformed values become a one-line
 * Error rather than an exit. Paths and positionals are turned back into their original bytes with
 * ArgumentBytes.
 */
#include "ProgramCommandLine.h"

#include "ArgumentBytes.h"

#include "app/UserDataFolder.h"

#include <string_view>
#include <system_error>

// Scans raw argv from the first real argument. "--" ends options, so anything after it is
// positional and never asks for a headless run.
bool RunsWithoutDisplay(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--")
            break;
        for (std::string_view option :
             {"-h", "--help", "-?", "--help-all", "-v", "--version", "--export-csv"})
            if (argument == option)
                return true;
        // A value given to one of them ("--export-csv=...") is refused by the parser,
        // which must then be reached without a display as well.
        for (std::string_view option : {"--help=", "--help-all=", "--version=", "--export-csv="})
            if (argument.starts_with(option))
                return true;
    }
    return false;
}

// user-data, export-csv and per-minute are flags. Only work-folder takes a value, named "folder".
// FROM TO FILE arrive as positional arguments.
ProgramCommandLine::ProgramCommandLine()
    : m_userData(QStringLiteral("user-data"),
                 QStringLiteral("Keep the files in the user's data folder, "
                                "$XDG_DATA_HOME/stridon2 (~/.local/share/stridon2), created "
                                "when missing. The desktop menu starts the program so.")),
      m_workFolder(QStringLiteral("work-folder"),
                   QStringLiteral("Keep the files in <folder>, created when missing. Without "
                                  "either option the current directory is the working folder."),
                   QStringLiteral("folder")),
      m_exportCsv(QStringLiteral("export-csv"),
                  QStringLiteral("Write the steps of the days FROM to TO (YYYY-MM-DD) to FILE as "
                                 "CSV, one row per day, and end; no window is opened.")),
      m_perMinute(QStringLiteral("per-minute"),
                  QStringLiteral("With --export-csv: one row per minute instead of per day."))
{
    m_parser.setApplicationDescription(
        QStringLiteral("Stridon 2, the companion of the Q7 wrist pedometer."));
    m_parser.addHelpOption();
    m_parser.addVersionOption();
    m_parser.addOptions({m_userData, m_workFolder, m_exportCsv, m_perMinute});
    // The third text is the syntax the usage line shows.
    m_parser.addPositionalArgument(QStringLiteral("FROM TO FILE"),
                                   QStringLiteral("With --export-csv: the first and last day, "
                                                  "and the file to write."),
                                   QStringLiteral("[FROM TO FILE]"));
}

ProgramOptions ProgramCommandLine::Process(const QStringList &arguments)
{
    // Help, version and unknown options end the process here, before any check below.
    m_parser.process(arguments);
    ProgramOptions options;
    // Both options name the working folder, so giving both is refused before either is applied.
    if (m_parser.isSet(m_userData) && m_parser.isSet(m_workFolder)) {
        options.Error = "--user-data and --work-folder each name the working folder; give one";
        return options;
    }
    if (m_parser.isSet(m_userData)) {
        options.WorkFolder = UserDataFolder();
        options.UserData = true;
    }
    if (m_parser.isSet(m_workFolder)) {
        // Converted back to bytes so a non-UTF-8 folder name reaches the file system unchanged.
        const std::string folder = ArgumentBytes(m_parser.value(m_workFolder));
        // For example, "--work-folder=" gives an empty value.
        if (folder.empty()) {
            options.Error = "--work-folder needs a folder";
            return options;
        }
        std::error_code ec;
        // Made absolute now, so a later change of the current directory does not move the folder.
        options.WorkFolder = std::filesystem::absolute(folder, ec);
        if (ec) {
            options.Error = "the current folder cannot be found, so --work-folder " + folder +
                            " cannot be placed: " + ec.message();
            return options;
        }
    }
    options.ExportCsv = m_parser.isSet(m_exportCsv);
    options.PerMinute = m_parser.isSet(m_perMinute);
    const QStringList positional = m_parser.positionalArguments();
    if (options.ExportCsv) {
        // The arguments are still copied when their count is wrong, so the Error explains and the
        // list shows what was given.
        if (positional.size() != 3)
            options.Error = "--export-csv needs FROM TO FILE";
        for (const QString &argument : positional)
            options.ExportArguments.push_back(ArgumentBytes(argument));
    } else if (options.PerMinute) {
        options.Error = "--per-minute goes with --export-csv";
    } else if (!positional.isEmpty()) {
        // Only the first stray positional is named.
        options.Error = "unexpected argument " + ArgumentBytes(positional.first());
    }
    return options;
}
