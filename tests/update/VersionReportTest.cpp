// What `stridon2 --version` says, and that a test-key build says so.
#include "update/VersionReport.h"
#include "support/TempDir.h"
#include "support/TestUpdateKey.h"
#include "update/CraftedProgram.h"
#include "updater/checks/ReadBuildStamp.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace
{

// Builds a program file with a set stamp and version, then checks each report line: the name line,
// the version, the stamp as eight hex digits with its UTC time, and the key in hex. The second
// report passes true as the last argument, and only its closing test-key warning line is checked.
TEST(VersionReport, NamesVersionStampAndKey)
{
    TempDir dir;
    CraftedProgram program;
    program.Stamp = 0x5565A1B0;
    program.Version = std::array<uint16_t, 4>{1, 12, 0, 3};
    const auto file = dir.Write("stridon2", program.Bytes());
    // A freshly made key pair, so the report must print the key it is given, not one built into
    // the program.
    const UpdatePublicKey releaseKey = PublicKeyOf(*MakeUpdateKeyPair());

    EXPECT_EQ(VersionReport(file, releaseKey, false),
              "Stridon 2 1.012   2015/05/27\n"
              "version 1.12.0.3\n"
              "build stamp 0x5565A1B0 (2015-05-27 10:51:28 UTC)\n"
              "update key " +
                  HexOf(releaseKey) + "\n");
    const std::string testBuild = VersionReport(file, TestUpdateKey::Public(), true);
    EXPECT_TRUE(testBuild.ends_with("TEST KEY: this build trusts the test update key; it is for "
                                    "testing only and must never be released\n"))
        << testBuild;

    // A file without notes reports only what it knows.
    const auto bare = dir.Write("bare", std::string(1000, 'x'));
    // Plain bytes carry no version or stamp, so only the name line and the key line are printed.
    EXPECT_EQ(VersionReport(bare, releaseKey, false),
              "Stridon 2 1.012   2015/05/27\nupdate key " + HexOf(releaseKey) + "\n");
}

// Runs the built program with QT_QPA_PLATFORM and DISPLAY removed, so --version must answer
// without any display.
TEST(VersionReport, TheBuiltProgramPrintsItWithoutADisplay)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("DISPLAY"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(STRIDON_PROGRAM), {QStringLiteral("--version")});
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitCode(), 0);
    const std::string output = program.readAllStandardOutput().toStdString();

    uint32_t stamp = 0;
    // The expected stamp is read from the same built file, so the check holds for whatever build
    // is under test.
    ASSERT_TRUE(ReadBuildStamp(STRIDON_PROGRAM, stamp));
    char stampText[32];
    std::snprintf(stampText, sizeof stampText, "build stamp 0x%08X", stamp);
    EXPECT_TRUE(output.starts_with("Stridon 2 1.012   2015/05/27\nversion " PROGRAM_VERSION))
        << output;
    EXPECT_NE(output.find(stampText), std::string::npos) << output;
    EXPECT_NE(output.find("update key " + HexOf(BuiltInUpdateKey())), std::string::npos);
    // The warning must appear exactly when the built-in key is the test key, and be absent
    // otherwise.
    EXPECT_EQ(output.find("TEST KEY") != std::string::npos, BuiltInKeyIsTestKey()) << output;
}

} // namespace
