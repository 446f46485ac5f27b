// The program's command line, tried on the built program: help and version as Qt
// programs give them, the working folder options, the export without a display, and
// the mistakes it refuses.
#include "support/CsvParser.h"
#include "support/TempDir.h"

#include "app/ProfileFile.h"
#include "archive/ArchiveTransaction.h"
#include "archive/MonthBuffer.h"
#include "archive/StepArchive.h"
#include "platform/FileIo.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

// ExitCode stays -1 when the program hung or did not exit normally, so a test expecting 0 or 1
// fails then.
struct Outcome {
    int ExitCode = -1;
    std::string Out;
    std::string Errors;
};

// Each test gets a fresh TempDir holding a home folder, a start folder called here, and an archive
// with one month of steps written in SetUp.
class ProgramCommandLineTest : public ::testing::Test
{
protected:
    // Runs the program in `folder` without a display: no platform, no X or Wayland
    // server, unless `offscreen` asks for the offscreen platform and a simulator.
    Outcome Start(const QStringList &arguments, const std::filesystem::path &folder,
                  bool offscreen = false, const QStringList &moreEnvironment = {})
    {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The display variables are removed so a run that needed a display fails instead of
        // opening a window on the tester's screen.
        for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QString::fromLatin1(name));
        // HOME and XDG_DATA_HOME point inside the temporary folder, so --user-data makes
        // xdg/stridon2 there and never touches the real user's data.
        environment.insert(QStringLiteral("HOME"), QString::fromStdString((dir / "home").string()));
        environment.insert(QStringLiteral("XDG_DATA_HOME"),
                           QString::fromStdString((dir / "xdg").string()));
        if (offscreen) {
            // The sim folder exists before the program reads STRIDON_SIMULATOR. The
            // quit-after-first-paint setting lets a windowed run end by itself with an exit code
            // that waitForFinished can collect.
            std::filesystem::create_directories(dir / "sim");
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            environment.insert(QStringLiteral("STRIDON_SIMULATOR"),
                               QString::fromStdString((dir / "sim").string()));
            environment.insert(QStringLiteral("STRIDON_QUIT_AFTER_FIRST_PAINT"),
                               QStringLiteral("1"));
        }
        // Each extra entry is split at its first '=': "LD_DEBUG=files" becomes the name LD_DEBUG
        // and the value files, and any later '=' stays in the value.
        for (const QString &entry : moreEnvironment)
            environment.insert(entry.section(QLatin1Char('='), 0, 0),
                               entry.section(QLatin1Char('='), 1));
        program.setProcessEnvironment(environment);
        // Relative names given to the program resolve from this folder.
        program.setWorkingDirectory(QString::fromStdString(folder.string()));
        // Escaped arguments win when both flags are set. In both shell forms the program path
        // travels as $0 and the test's arguments as $@, so exec replaces the shell and the exit
        // code seen is the program's own.
        if (escapedArguments) {
            // The shell turns each argument's escapes ("\0351") into its bytes, which
            // QProcess, speaking UTF-8, could not pass.
            program.start(QStringLiteral("/bin/sh"),
                          QStringList{"-c",
                                      "for a; do shift; set -- \"$@\" \"$(printf %b \"$a\")\"; "
                                      "done; exec \"$0\" \"$@\"",
                                      QStringLiteral(STRIDON_PROGRAM)} +
                              arguments);
        } else if (startInRemovedFolder) {
            // The shell removes its current folder, then becomes the program.
            program.start(QStringLiteral("/bin/sh"),
                          QStringList{"-c", "rmdir \"$PWD\" && exec \"$0\" \"$@\"",
                                      QStringLiteral(STRIDON_PROGRAM)} +
                              arguments);
        } else {
            program.start(QStringLiteral(STRIDON_PROGRAM), arguments);
        }
        Outcome run;
        // Waits two minutes at most. A hung program is killed and reaped so it cannot outlive the
        // test, and the returned Outcome keeps ExitCode -1.
        if (!program.waitForFinished(120000)) {
            program.kill();
            program.waitForFinished();
            ADD_FAILURE() << "the program did not end";
            return run;
        }
        // A crash counts as -1, never as an exit code that a test might expect.
        run.ExitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
        // Both pipes are read only after the program has ended; help and version text land in Out,
        // and refusals and loader reports land in Errors.
        run.Out = program.readAllStandardOutput().toStdString();
        run.Errors = program.readAllStandardError().toStdString();
        return run;
    }

    // The next Start begins in its folder and removes it before the program runs.
    bool startInRemovedFolder = false;
    // Arguments hold escapes for bytes that are not UTF-8 (printf's %b: "\0351").
    bool escapedArguments = false;

    // The month holds 1234 steps at minute 480 and 66 at minute 481 of day 2. For 2026-01-02 that
    // makes 1300 steps over 2 active minutes, with 66 at 08:01, the figures later tests look for.
    void SetUp() override
    {
        std::filesystem::create_directories(here);
        std::filesystem::create_directories(dir / "home");
        MonthBuffer month;
        month.SetCell(2, 8 * 60, 1234);
        month.SetCell(2, 8 * 60 + 1, 66);
        ASSERT_TRUE(StepArchive(dir / "archive").WriteMonth(2026, 1, month));
    }

    TempDir dir;
    // Made in SetUp, so it exists and is empty when each test begins.
    std::filesystem::path here = dir / "here";
};

// Both spellings must exit 0 and print every listed option and the usage line on standard output.
TEST_F(ProgramCommandLineTest, HelpListsTheOptions)
{
    for (const char *help : {"--help", "-h"}) {
        const Outcome run = Start({QString::fromLatin1(help)}, here);
        EXPECT_EQ(run.ExitCode, 0) << run.Errors;
        for (const char *option : {"--user-data", "--work-folder <folder>", "--export-csv",
                                   "--per-minute", "--version", "Usage:"})
            EXPECT_NE(run.Out.find(option), std::string::npos) << option << "\n" << run.Out;
    }
}

// The first line is fixed text, followed by a version line and a build stamp in hexadecimal. A
// test build must not claim to come from the package manager.
TEST_F(ProgramCommandLineTest, VersionAsQtProgramsGiveIt)
{
    for (const char *version : {"--version", "-v"}) {
        const Outcome run = Start({QString::fromLatin1(version)}, here);
        EXPECT_EQ(run.ExitCode, 0) << run.Errors;
        EXPECT_TRUE(run.Out.starts_with("Stridon 2 1.012   2015/05/27\nversion ")) << run.Out;
        EXPECT_NE(run.Out.find("build stamp 0x"), std::string::npos) << run.Out;
        // Built here, not installed by the package manager.
        EXPECT_EQ(run.Out.find("package manager"), std::string::npos) << run.Out;
    }
}

// A days export from January 1 to 3 gives a header plus 3 rows, or 4 records. A per-minute day
// gives a header plus 1440 rows, or 1441. The second record is the first data row, and it is empty
// because only January 2 has steps.
TEST_F(ProgramCommandLineTest, ExportsTheArchiveWithoutADisplay)
{
    const auto archive = (dir / "archive").string();
    struct Case {
        QStringList arguments;
        std::size_t records;
        std::vector<std::string> second;
    };
    const std::vector<Case> cases = {
        {{"--export-csv", "2026-01-01", "2026-01-03", "days.csv"}, 4, {"2026-01-01", "0", "0"}},
        {{"--export-csv", "2026-01-02", "2026-01-02", "minutes.csv", "--per-minute"},
         1441,
         {"2026-01-02", "00:00", "0"}},
    };
    for (const Case &c : cases) {
        // The working folder is the current directory; FILE lies relative to it too.
        const Outcome run = Start(c.arguments, dir / "archive");
        // Started in the archive itself, so the default working folder and the relative FILE both
        // resolve there.
        ASSERT_EQ(run.ExitCode, 0) << run.Errors;
        const std::string text = TempDir::Read(dir / "archive" / c.arguments[3].toStdString());
        std::string error;
        const auto table = ParseCsvStrictly(text, &error);
        ASSERT_TRUE(table) << error;
        ASSERT_EQ(table->Records.size(), c.records);
        EXPECT_EQ(table->Records[1], c.second);
    }
    const CsvTable days = *ParseCsvStrictly(TempDir::Read(dir / "archive/days.csv"));
    EXPECT_EQ(days.Records[2], (std::vector<std::string>{"2026-01-02", "1300", "2"}));
    const CsvTable minutes = *ParseCsvStrictly(TempDir::Read(dir / "archive/minutes.csv"));
    // Row 0 is the header, so minute 481 of the day, 08:01, is record 1 + 481.
    EXPECT_EQ(minutes.Records[1 + 8 * 60 + 1],
              (std::vector<std::string>{"2026-01-02", "08:01", "66"}));

    // --work-folder names the archive; a relative FILE stays relative to where the
    // program was started.
    const Outcome named = Start({"--work-folder", QString::fromStdString(archive), "--export-csv",
                                 "2026-01-02", "2026-01-02", "named.csv"},
                                here);
    // named.csv is relative, so it lands in here, where the program started, and not in the
    // archive. Lines end in CRLF.
    ASSERT_EQ(named.ExitCode, 0) << named.Errors;
    EXPECT_TRUE(TempDir::Read(here / "named.csv")
                    .starts_with("Date,Steps,Active minutes\r\n"
                                 "2026-01-02,1300,2\r\n"));
}

// Records the starting stage so the loop below runs at least once.
TEST_F(ProgramCommandLineTest, ExportFinishesAChangeLeftHalfDoneFirst)
{
    // A delete committed but not yet in place, as a crash of the window leaves it.
    const StepArchive archive(dir / "archive");
    ProfileFile settingsFile(dir / "archive/Stridon2.INI");
    {
        ArchiveTransaction transaction(archive, settingsFile);
        ArchiveUpdate update;
        update.What = ArchiveJournal::Change::Delete;
        MonthBuffer month;
        month.SetCell(3, 9 * 60, 500);
        update.Months.push_back({2026, 1, month});
        ArchiveTransaction::Stage reached = ArchiveTransaction::Stage::NotCommitted;
        // Allows one more file operation before a fault on each pass, up to 40. The loop stops at
        // the first commit that gets past NotCommitted, and that stage must be Committed with the
        // journal still on disk.
        for (int ok = 0; ok < 40 && reached == ArchiveTransaction::Stage::NotCommitted; ++ok) {
            FileIo::FailAfter(ok, true);
            reached = transaction.Commit(update).Reached;
        }
        // Faults are cleared before the asserts, so an assert that returns early cannot leave
        // faults armed for later tests.
        FileIo::ClearFaults();
        ASSERT_EQ(reached, ArchiveTransaction::Stage::Committed);
        ASSERT_TRUE(std::filesystem::exists(transaction.JournalPath()));
    }
    // The transaction's scope has closed, so the program starts against an archive left as a crash
    // would leave it.
    const Outcome run =
        Start({"--export-csv", "2026-01-02", "2026-01-03", "days.csv"}, dir / "archive");
    ASSERT_EQ(run.ExitCode, 0) << run.Errors;
    const CsvTable days = *ParseCsvStrictly(TempDir::Read(dir / "archive/days.csv"));
    ASSERT_EQ(days.Records.size(), 3u);
    // The export shows the staged change in place: January 2 is now empty and January 3 holds 500
    // steps over one minute. Afterwards no Stridon2.journal remains.
    EXPECT_EQ(days.Records[1], (std::vector<std::string>{"2026-01-02", "0", "0"}));
    EXPECT_EQ(days.Records[2], (std::vector<std::string>{"2026-01-03", "500", "1"}));
    EXPECT_FALSE(std::filesystem::exists(dir / "archive/Stridon2.journal"));
}

TEST_F(ProgramCommandLineTest, AnExportOverAMonthFileThatCannotBeReadFails)
{
    // A folder standing where the February month file belongs makes reading it fail.
    std::filesystem::create_directories(dir / "archive/Data/Pasu202602.BIN");
    const Outcome run =
        Start({"--export-csv", "2026-01-31", "2026-02-01", "days.csv"}, dir / "archive");
    // The run fails with exit 1, names the file and the system's reason, and leaves no partial
    // days.csv behind.
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Errors.find("Pasu202602.BIN: Is a directory"), std::string::npos) << run.Errors;
    EXPECT_FALSE(std::filesystem::exists(dir / "archive/days.csv"));
}

// Each case must exit 1 and give the quoted phrase on standard error. The cases are a missing
// FILE, an impossible date, a badly formed date, TO before FROM, an unwritable path, a missing
// folder, two folder options together, a misspelled option, a stray extra argument, and values
// glued on with '='.
TEST_F(ProgramCommandLineTest, RefusesMistakesWithTheReason)
{
    struct Case {
        QStringList arguments;
        const char *says;
    };
    const std::vector<Case> cases = {
        {{"--export-csv", "2026-01-01", "2026-01-03"}, "needs FROM TO FILE"},
        {{"--export-csv", "2026-02-30", "2026-03-01", "out.csv"}, "FROM \"2026-02-30\""},
        {{"--export-csv", "2026-03-01", "1.3.2026", "out.csv"}, "TO \"1.3.2026\""},
        {{"--export-csv", "2026-03-02", "2026-03-01", "out.csv"}, "before the first"},
        {{"--export-csv", "2026-03-01", "2026-03-01", "no/such/folder/out.csv"}, "out.csv"},
        {{"--work-folder", "missing", "--export-csv", "2026-03-01", "2026-03-01", "out.csv"},
         "does not exist"},
        {{"--user-data", "--work-folder", "x", "--export-csv", "2026-03-01", "2026-03-01",
          "out.csv"},
         "give one"},
        {{"--export-csv", "--per-mniute", "2026-03-01", "2026-03-01", "out.csv"},
         "Unknown option 'per-mniute'"},
        {{"--export-csv", "2026-03-01", "2026-03-01", "out.csv", "stray"}, "needs FROM TO FILE"},
        // Mistakes that are plainly about an export are answered without a display too.
        {{"--export-csv=2026-03-01", "2026-03-01", "out.csv"},
         "Unexpected value after '--export-csv'"},
        {{"--help=all"}, "Unexpected value after '--help'"},
    };
    for (const Case &c : cases) {
        const Outcome run = Start(c.arguments, here);
        EXPECT_EQ(run.ExitCode, 1) << c.arguments.join(' ').toStdString();
        EXPECT_NE(run.Errors.find(c.says), std::string::npos)
            << c.arguments.join(' ').toStdString() << ": " << run.Errors;
    }
    // No refused case may leave an out.csv behind.
    EXPECT_FALSE(std::filesystem::exists(here / "out.csv"));
}

// The month file, an INI and a day-file copy are each reached by an absolute path, a relative
// path, a symbolic link under here, or a path through "..". Each is refused with the same phrase
// and must keep its bytes. Data/new.csv is refused even though it does not exist yet.
TEST_F(ProgramCommandLineTest, AnExportNeverTakesThePlaceOfTheProgramsOwnFiles)
{
    const auto work = dir / "archive";
    const std::string month = TempDir::Read(work / "Data/Pasu202601.BIN");
    ASSERT_FALSE(month.empty());
    dir.Write("archive/Stridon2.INI", "[Advance]\r\nAutoUpgrade=0\r\n");
    dir.Write("archive/Stridon2/PASU0102.BIN-001", "a copy of a day file");
    std::filesystem::create_directories(here / "link");
    // here/link/data leads into the archive's Data folder, so only resolving the link reveals the
    // month file behind it.
    std::filesystem::create_directory_symlink(work / "Data", here / "link/data");
    struct Case {
        QStringList options; // where the program is started: `here`
        std::string file;
        std::filesystem::path kept;
    };
    const QString named = QString::fromStdString(work.string());
    const std::vector<Case> cases = {
        {{"--work-folder", named},
         (work / "Data/Pasu202601.BIN").string(),
         work / "Data/Pasu202601.BIN"},
        {{"--work-folder", "../archive"},
         "../archive/Data/Pasu202601.BIN",
         work / "Data/Pasu202601.BIN"},
        {{"--work-folder", named}, "link/data/Pasu202601.BIN", work / "Data/Pasu202601.BIN"},
        {{"--work-folder", named}, "../archive/Data/../Stridon2.INI", work / "Stridon2.INI"},
        {{"--work-folder", named},
         (work / "Stridon2/PASU0102.BIN-001").string(),
         work / "Stridon2/PASU0102.BIN-001"},
        {{"--work-folder", named}, (work / "Data/new.csv").string(), work / "Data/new.csv"},
    };
    for (const Case &c : cases) {
        const std::string before = TempDir::Read(c.kept);
        const Outcome run =
            Start(c.options + QStringList{"--export-csv", "2026-01-01", "2026-01-03",
                                          QString::fromStdString(c.file)},
                  here);
        EXPECT_EQ(run.ExitCode, 1) << c.file;
        EXPECT_NE(run.Errors.find("lies among the program's own files"), std::string::npos)
            << c.file << ": " << run.Errors;
        EXPECT_TRUE(TempDir::Read(c.kept) == before) << c.file << " was written over";
    }
    EXPECT_FALSE(std::filesystem::exists(work / "Data/new.csv"));

    // Beside them, in the working folder itself, an export is welcome.
    const Outcome beside =
        Start({"--work-folder", named, "--export-csv", "2026-01-01", "2026-01-03",
               QString::fromStdString((work / "Stridon2-days.csv").string())},
              here);
    // A file directly in the working folder, beside the program's own files, is accepted.
    EXPECT_EQ(beside.ExitCode, 0) << beside.Errors;
    EXPECT_TRUE(TempDir::Read(work / "Stridon2-days.csv").starts_with("Date,"));
}

// An empty name, and a name ending in '/', name no file. "." and an existing folder are refused as
// folders. The out folder exists, so "out/" fails for its slash and not for a missing folder.
TEST_F(ProgramCommandLineTest, AnExportNamesTheFileItCannotWrite)
{
    struct Case {
        QString file;
        const char *says;
    };
    const std::vector<Case> cases = {
        {"", "FILE \"\" names no file"},
        {"out/", "FILE \"out/\" names no file"},
        {".", "FILE \".\" is a folder"},
        {"folder", "FILE \"folder\" is a folder"},
    };
    std::filesystem::create_directories(here / "folder");
    std::filesystem::create_directories(here / "out");
    for (const Case &c : cases) {
        const Outcome run =
            Start({"--work-folder", QString::fromStdString((dir / "archive").string()),
                   "--export-csv", "2026-01-01", "2026-01-03", c.file},
                  here);
        EXPECT_EQ(run.ExitCode, 1) << c.file.toStdString();
        EXPECT_NE(run.Errors.find(c.says), std::string::npos)
            << c.file.toStdString() << ": " << run.Errors;
    }
}

TEST_F(ProgramCommandLineTest, NamesThatAreNotUtf8AreUsedByteForByte)
{
    // Linux names are bytes: an "\xE9" (Latin-1) from an older system is one byte that is
    // no UTF-8 character, and the program must use it as typed.
    const std::string e = "\xE9";
    // The archive's folder name now ends in the single byte 0xE9, which cannot begin a UTF-8
    // character.
    std::filesystem::rename(dir / "archive", dir / ("Archiv" + e));
    const QString archive = QString::fromStdString((dir / "Archiv").string()) + "\\0351";
    struct Case {
        QStringList arguments; // started in `here`
        bool offscreen;
        std::string made; // below `here`
    };
    const std::vector<Case> cases = {
        {{"--work-folder", archive, "--export-csv", "2026-01-02", "2026-01-02", "d\\0351.csv"},
         false,
         "d" + e + ".csv"},
        {{"--work-folder", "neu\\0351/tiefer"}, true, "neu" + e + "/tiefer"},
    };
    // Stays set for the stray run below as well, so every argument in this test passes through
    // printf.
    escapedArguments = true;
    for (const Case &c : cases) {
        const Outcome run = Start(c.arguments, here, c.offscreen);
        EXPECT_EQ(run.ExitCode, 0) << c.made << ": " << run.Errors;
        EXPECT_TRUE(std::filesystem::exists(here / c.made)) << c.made;
    }
    EXPECT_TRUE(TempDir::Read(here / ("d" + e + ".csv"))
                    .starts_with("Date,Steps,Active minutes\r\n"
                                 "2026-01-02,1300,2\r\n"));
    // Nothing else was made, under a name changed on the way.
    std::vector<std::string> names;
    // Only the export file and the top of the new folder, neu plus the byte, may appear in here.
    // "d" sorts before "neu".
    for (const auto &entry : std::filesystem::directory_iterator(here))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"d" + e + ".csv", "neu" + e}));

    // A mistake names the argument as it was typed.
    const Outcome stray = Start({"stray\\0351"}, here, true);
    EXPECT_EQ(stray.ExitCode, 1);
    // The refusal must quote the stray argument with its raw byte, as typed.
    EXPECT_NE(stray.Errors.find("unexpected argument stray" + e), std::string::npos)
        << stray.Errors;
}

// Relative names cannot be placed without a current folder, so those cases exit 1. Only the run
// with an absolute working folder and an absolute FILE succeeds and writes dir/days.csv. Its
// phrase is empty, which find always locates.
TEST_F(ProgramCommandLineTest, AStartInARemovedFolderSaysWhyItEnds)
{
    // Relative names cannot be placed without a current folder; absolute ones can.
    struct Case {
        QStringList arguments;
        bool offscreen;
        int exitCode;
        const char *says;
    };
    const QString archive = QString::fromStdString((dir / "archive").string());
    const QString absoluteFile = QString::fromStdString((dir / "days.csv").string());
    const std::vector<Case> cases = {
        {{"--work-folder", "relative"}, true, 1, "the current folder cannot be found"},
        {{"--work-folder", "relative", "--export-csv", "2026-01-01", "2026-01-02", absoluteFile},
         false,
         1,
         "the current folder cannot be found"},
        {{"--work-folder", archive, "--export-csv", "2026-01-01", "2026-01-02", "days.csv"},
         false,
         1,
         "the current folder cannot be found"},
        {{"--work-folder", archive, "--export-csv", "2026-01-01", "2026-01-02", absoluteFile},
         false,
         0,
         ""},
    };
    startInRemovedFolder = true;
    for (const Case &c : cases) {
        // The previous run removed gone, so each case makes it again before starting.
        const auto gone = dir / "gone";
        std::filesystem::create_directories(gone);
        const Outcome run = Start(c.arguments, gone, c.offscreen);
        EXPECT_EQ(run.ExitCode, c.exitCode)
            << c.arguments.join(' ').toStdString() << ": " << run.Errors;
        EXPECT_NE(run.Errors.find(c.says), std::string::npos)
            << c.arguments.join(' ').toStdString() << ": " << run.Errors;
    }
    EXPECT_TRUE(TempDir::Read(dir / "days.csv").starts_with("Date,"));
}

TEST_F(ProgramCommandLineTest, WorkingFolderOptionsOfTheWindowedProgram)
{
    // From the menu: the user's data folder, created; nothing lands in the start folder.
    const Outcome menu = Start({"--user-data"}, here, true);
    EXPECT_EQ(menu.ExitCode, 0) << menu.Errors;
    // Both xdg and stridon2 must be made with mode 0700, and the start folder stays empty.
    EXPECT_TRUE(std::filesystem::is_directory(dir / "xdg/stridon2"));
    // Made for the user alone: it holds the wearer's profile and steps.
    for (const char *made : {"xdg", "xdg/stridon2"})
        EXPECT_EQ(std::filesystem::status(dir / made).permissions(), std::filesystem::perms(0700))
            << made;
    EXPECT_TRUE(std::filesystem::is_empty(here));

    const Outcome named = Start({"--work-folder", "named/deeper"}, here, true);
    EXPECT_EQ(named.ExitCode, 0) << named.Errors;
    // A relative working folder is made below the start folder, nested levels included.
    EXPECT_TRUE(std::filesystem::is_directory(here / "named/deeper"));

    // A folder that cannot be made stops the start with the reason.
    dir.Write("here/file", "");
    // file is a regular file, so file/below cannot be made, and the start stops with the reason.
    const Outcome refused = Start({"--work-folder", "file/below"}, here, true);
    EXPECT_EQ(refused.ExitCode, 1);
    EXPECT_NE(refused.Errors.find("working folder cannot be used"), std::string::npos)
        << refused.Errors;

    const Outcome stray = Start({"stray"}, here, true);
    EXPECT_EQ(stray.ExitCode, 1);
    EXPECT_NE(stray.Errors.find("unexpected argument stray"), std::string::npos) << stray.Errors;
}

} // namespace

// With LD_DEBUG=files, the dynamic loader reports each library it loads on standard error. Finding
// the widgets library proves the report is there at all. Neither the network library nor any
// image-format plugin may appear in it.
TEST_F(ProgramCommandLineTest, StartLoadsNeitherTheNetworkNorImagePlugins)
{
    // The dynamic loader names every library it loads; the network code waits for the
    // first update, and the style draws what it would read from picture files.
    const Outcome run = Start({}, here, true, {QStringLiteral("LD_DEBUG=files")});
    ASSERT_EQ(run.ExitCode, 0) << run.Errors;
    ASSERT_NE(run.Errors.find("libQt6Widgets.so"), std::string::npos) << "no loader report";
    EXPECT_EQ(run.Errors.find("libQt6Network"), std::string::npos);
    EXPECT_EQ(run.Errors.find("/imageformats/"), std::string::npos);
}
