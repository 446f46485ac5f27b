#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

#include <filesystem>
#include <string>

class QCoreApplication;

// What the command line asks for.
struct ProgramOptions {
    // Where the program keeps its files; empty: the current directory, as always.
    std::filesystem::path WorkFolder;
    // The working folder is the user's data folder (--user-data).
    bool UserData = false;
    // --export-csv FROM TO FILE [--per-minute]: the archive as CSV, without a window.
    bool ExportCsv = false;
    bool PerMinute = false;
    QStringList ExportArguments;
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

    // Reads the application's arguments. --help and --version are answered and end the
    // process as QCommandLineParser::process does; so does an unknown option.
    ProgramOptions Process(const QCoreApplication &app);

private:
    QCommandLineParser m_parser;
    QCommandLineOption m_userData;
    QCommandLineOption m_workFolder;
    QCommandLineOption m_exportCsv;
    QCommandLineOption m_perMinute;
};
