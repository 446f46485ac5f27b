#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

#include <filesystem>
#include <string>
#include <vector>

// What the command line asks for.
struct ProgramOptions {
    // Where the program keeps its files; empty: the current directory, as always.
    std::filesystem::path WorkFolder;
    // The working folder is the user's data folder (--user-data).
    bool UserData = false;
    // --export-csv FROM TO FILE [--per-minute]: the archive as CSV, without a window.
    bool ExportCsv = false;
    bool PerMinute = false;
    // FROM TO FILE as they were typed, byte for byte.
    std::vector<std::string> ExportArguments;
    // A mistake in the arguments, said in one line; empty when there is none.
    std::string Error;
};

// True when the arguments ask for something that needs no window (--help, --version,
// --export-csv): the program then runs without a display.
bool RunsWithoutDisplay(int argc, char **argv);

// The program's options, read as Qt programs read theirs (QCommandLineParser).
class ProgramCommandLine
{
public:
    ProgramCommandLine();

    // Reads the arguments (ArgumentTexts: names keep their bytes). --help and --version
    // are answered and end the process as QCommandLineParser::process does; so does an
    // unknown option. A QCoreApplication must exist.
    ProgramOptions Process(const QStringList &arguments);

private:
    QCommandLineParser m_parser;
    QCommandLineOption m_userData;
    QCommandLineOption m_workFolder;
    QCommandLineOption m_exportCsv;
    QCommandLineOption m_perMinute;
};
