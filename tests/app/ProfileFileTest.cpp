/*
 * Tests ProfileFile, which reads and writes key=value entries grouped under [section] headers in a
 * text settings file. The static Lookup, ParseInt and Rewrite work on in-memory text and are
 * driven by parameterized tables whose rows are named by CaseName. The fixture tests use a
 * ProfileFile bound to a file in a temporary folder. They cover defaults, size limits on strings
 * and paths, atomic replacement, a fault injected through FileIo, and writers on two threads.
 */
#include "app/ProfileFile.h"
#include "platform/FileIo.h"
#include "support/ProgramStateGuard.h"
#include "support/RecordingLog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>

namespace
{

// Serves as the name generator for INSTANTIATE_TEST_SUITE_P, so every row name must be unique and
// use only letters, digits or underscores.
template <typename Case> std::string CaseName(const ::testing::TestParamInfo<Case> &param)
{
    return param.param.name;
}

struct LookupCase {
    const char *name;
    std::string content;
    const char *section;
    const char *key;
    std::optional<std::string> value; // nullopt: the key is absent
};

// Section and key match regardless of case and surrounding blanks, and lines that are neither
// headers nor key=value are skipped. The first matching section and key win: in
// duplicateSectionFirstWins the second [A] is never searched.
const LookupCase lookupCases[] = {
    {"plain", "[Advance]\nLanguage=3\n", "Advance", "Language", "3"},
    {"absentKey", "[Advance]\nLanguage=3\n", "Advance", "AutoUpgrade", std::nullopt},
    {"absentSection", "[Advance]\nLanguage=3\n", "Current", "Language", std::nullopt},
    {"emptyFile", "", "Advance", "Language", std::nullopt},
    {"sectionCase", "[aDVANCE]\nLanguage=3\n", "Advance", "Language", "3"},
    {"keyCase", "[Advance]\nlanguage=3\n", "Advance", "LANGUAGE", "3"},
    {"blanksAroundNames", "  [ Advance ]  \n  Language  =  3  \n", "Advance", "Language", "3"},
    {"crlf", "[Advance]\r\nLanguage=3\r\nAutoUpgrade=0\r\n", "Advance", "Language", "3"},
    {"noFinalLineEnd", "[Advance]\nLanguage=3", "Advance", "Language", "3"},
    {"bom", "\xEF\xBB\xBF[Advance]\nLanguage=3\n", "Advance", "Language", "3"},
    {"emptyValue", "[Advance]\nExtraEXEFileName=\n", "Advance", "ExtraEXEFileName", ""},
    {"doubleQuotes", "[A]\nK=\" x \"\n", "A", "K", " x "},
    {"singleQuotes", "[A]\nK='x'\n", "A", "K", "x"},
    {"unmatchedQuote", "[A]\nK=\"x\n", "A", "K", "\"x"},
    {"valueWithEquals", "[A]\nK=a=b\n", "A", "K", "a=b"},
    {"duplicateKeyFirstWins", "[A]\nK=1\nK=2\n", "A", "K", "1"},
    {"duplicateSectionFirstWins", "[A]\nK=1\n[B]\n[A]\nK=2\n", "A", "K", "1"},
    {"laterDuplicateSectionNotSearched", "[A]\nX=1\n[A]\nK=2\n", "A", "K", std::nullopt},
    {"keyInOtherSection", "[A]\nX=1\n[B]\nK=2\n", "A", "K", std::nullopt},
    {"keyBeforeAnySection", "K=0\n[A]\nK=1\n", "A", "K", "1"},
    {"commentLine", "[A]\n;K=0\nK=1\n", "A", "K", "1"},
    {"garbageLines", "[A]\n\x01\x02garbage\n=novalue\n\xff\xfe\nK=1\n", "A", "K", "1"},
    {"binaryWithZeros", std::string("[A]\n\0\0\0\nK=1\n", 12), "A", "K", "1"},
    {"unclosedBracketIsNoSection", "[A]\n[broken\nK=1\n", "A", "K", "1"},
    {"bracketInName", "[A]B]\nK=1\n", "A]B", "K", "1"},
    {"veryLongLine", "[A]\nX=" + std::string(200000, 'x') + "\nK=1\n", "A", "K", "1"},
    {"veryLongValue", "[A]\nK=" + std::string(100000, 'y') + "\n", "A", "K",
     std::string(100000, 'y')},
};

class ProfileLookup : public ::testing::TestWithParam<LookupCase>
{
};

TEST_P(ProfileLookup, FindsWhatTheProfileFunctionsFind)
{
    const LookupCase &c = GetParam();
    std::string value;
    const bool found = ProfileFile::Lookup(c.content, c.section, c.key, value);
    // ASSERT ends the case when presence differs, so the value is compared only when both sides
    // agree the key was found.
    ASSERT_EQ(found, c.value.has_value());
    if (found) {
        EXPECT_EQ(value, *c.value);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileLookup, ::testing::ValuesIn(lookupCases),
                         CaseName<LookupCase>);

struct IntCase {
    const char *text;
    int value;
};

// A leading blank run and one sign are skipped, then decimal digits are read up to the first other
// character; text with no digits gives 0, and 0x1F stops after its 0. 4294967295 is 2^32 - 1,
// which wraps to -1 in 32 bits.
const IntCase intCases[] = {
    {"42", 42},
    {"-12", -12},
    {"+7", 7},
    {"  15", 15},
    {"\t15", 15},
    {"15abc", 15},
    {"15 20", 15},
    {"abc", 0},
    {"-", 0},
    {"- 5", 0},
    {"0x1F", 0},
    {"007", 7},
    {"2147483647", 2147483647},
    {"-2147483648", -2147483647 - 1},
    // Beyond 32 bits the classic conversion wraps around.
    {"4294967295", -1},
    {"4294967296", 0},
};

TEST(ProfileFileParseInt, ReadsSignedDecimalLikeTheProfileFunctions)
{
    for (const IntCase &c : intCases)
        EXPECT_EQ(ProfileFile::ParseInt(c.text), c.value) << '"' << c.text << '"';
}

class ProfileFileTest : public ::testing::Test
{
protected:
    // Declared first, the guard is built before, and destroyed after, the temporary folder and the
    // file object.
    ProgramStateGuard guard;
    TempDir dir;
    std::filesystem::path path = dir / "Stridon2.INI";
    ProfileFile file{path};
};

TEST_F(ProfileFileTest, ReadIntTakesTheDefaultOnlyForAbsentOrEmptyValues)
{
    // Only a missing key or an empty or blank-only value gives the default. Any other text is
    // parsed, so Word=x reads 0 and "  -12 days" reads -12.
    dir.Write("Stridon2.INI", "[A]\nEmpty=\nBlank=   \nZero=0\nWord=x\nNeg=  -12 days\n");
    EXPECT_EQ(file.ReadInt("A", "Missing", 9), 9);
    EXPECT_EQ(file.ReadInt("A", "Empty", 9), 9);
    EXPECT_EQ(file.ReadInt("A", "Blank", 9), 9);
    EXPECT_EQ(file.ReadInt("A", "Zero", 9), 0);
    EXPECT_EQ(file.ReadInt("A", "Word", 9), 0);
    EXPECT_EQ(file.ReadInt("A", "Neg", 9), -12);
}

TEST_F(ProfileFileTest, MissingOrUnreadableFileGivesDefaults)
{
    EXPECT_EQ(file.ReadInt("A", "K", 5), 5);
    EXPECT_EQ(file.ReadString("A", "K", "dflt", 80), "dflt");
    // A directory at the settings path makes the file unreadable, and reads still fall back to
    // their defaults.
    std::filesystem::create_directory(path); // a folder where the file should be
    EXPECT_EQ(file.ReadInt("A", "K", 5), 5);
    EXPECT_EQ(file.ReadString("A", "K", "dflt", 80), "dflt");
}

TEST_F(ProfileFileTest, ReadStringIsCutToTheBufferSize)
{
    dir.Write("Stridon2.INI", "[A]\nK=abcdef\nU=\xC3\xA4\xC3\xB6\n");
    EXPECT_EQ(file.ReadString("A", "K", "", 80), "abcdef");
    // The size counts a terminating byte, as a C buffer does: size 7 holds all six letters, size 4
    // only three, and sizes 1 and 0 hold none.
    EXPECT_EQ(file.ReadString("A", "K", "", 7), "abcdef");
    EXPECT_EQ(file.ReadString("A", "K", "", 4), "abc");
    EXPECT_EQ(file.ReadString("A", "K", "", 1), "");
    EXPECT_EQ(file.ReadString("A", "K", "", 0), "");
    // The default is cut the same way as a value read from the file, so four bytes keep "0.0".
    EXPECT_EQ(file.ReadString("A", "Missing", "0.0123", 4), "0.0");
    // Never inside a character: "äö" is four bytes, three fit only "ä".
    EXPECT_EQ(file.ReadString("A", "U", "", 4), "\xC3\xA4");
}

// A path is never cut: cut, it would name another file.
TEST_F(ProfileFileTest, ReadPathTooLongForTheBufferIsNoPath)
{
    dir.Write("Stridon2.INI", "[A]\nP=/opt/tool-b\nQ=\"/opt/x\"\n");
    RecordingLog log;
    EXPECT_EQ(file.ReadPath("A", "P", 12), "/opt/tool-b");
    EXPECT_EQ(file.ReadPath("A", "Q", 12), "/opt/x");
    EXPECT_FALSE(log.Has(LogArea::Settings, {"not used"}));
    // Size 11 leaves room for 10 bytes, one short of the 11-byte path, so the result is empty and
    // a log line explains why. Quotes are removed before the check, which is why Q fits.
    EXPECT_EQ(file.ReadPath("A", "P", 11), "");
    EXPECT_TRUE(log.Has(LogArea::Settings, {"[A] P is not used", "longer than 10 bytes"}));
    EXPECT_EQ(file.ReadPath("A", "Missing", 12), "");
    EXPECT_EQ(file.ReadPath("A", "P", 0), "");
}

struct WriteCase {
    const char *name;
    std::string before;
    const char *section;
    const char *key;
    const char *value;
    std::string after;
};

// Rewrite keeps every line it does not change byte for byte, line-ending style included. A found
// key has only the text after its '=' replaced. A new key goes after the last line of the first
// matching section. A missing section is appended, and an unended last line gets its line ending
// first. A key given with a trailing blank matches its trimmed name, while the value is written as
// given. The value is cut at its first line break.
const WriteCase writeCases[] = {
    {"createsFile", "", "Advance", "Language", "2", "[Advance]\nLanguage=2\n"},
    {"replacesValue", "[A]\nK=1\nL=2\n", "A", "K", "9", "[A]\nK=9\nL=2\n"},
    {"replacesFirstOfDuplicates", "[A]\nK=1\nK=2\n", "A", "K", "9", "[A]\nK=9\nK=2\n"},
    {"changesOnlyTheValue", "[A]\n  kEy = 1 \n", "A", "KEY", "9", "[A]\n  kEy =9\n"},
    {"keyWithABlankIsReplaced", "[Update]\nLocal = 0x1\n", "Update", "Local ", " 0x2",
     "[Update]\nLocal = 0x2\n"},
    {"keyWithABlankIsWrittenAsGiven", "", "Update", "Local ", " 0x2", "[Update]\nLocal = 0x2\n"},
    {"appendsKeyToSection", "[A]\nX=1\n\n[B]\nY=2\n", "A", "K", "9", "[A]\nX=1\nK=9\n\n[B]\nY=2\n"},
    {"appendsToFirstOfDuplicateSections", "[A]\nX=1\n[A]\nK=2\n", "A", "K", "9",
     "[A]\nX=1\nK=9\n[A]\nK=2\n"},
    {"appendsKeyAtEnd", "[A]\nX=1", "A", "K", "9", "[A]\nX=1\nK=9\n"},
    {"appendsSection", "[A]\nX=1\n", "B", "K", "9", "[A]\nX=1\n[B]\nK=9\n"},
    {"appendsSectionAfterUnendedLine", "[A]\nX=1", "B", "K", "9", "[A]\nX=1\n[B]\nK=9\n"},
    {"keepsCrLf", "[A]\r\nX=1\r\n", "A", "K", "9", "[A]\r\nX=1\r\nK=9\r\n"},
    {"keepsBom", "\xEF\xBB\xBF[A]\nX=1\n", "A", "X", "2", "\xEF\xBB\xBF[A]\nX=2\n"},
    {"keepsCommentsAndGarbage", ";top\n[A]\n;c\n\x01junk\nX=1\n[Z]\nq\n", "A", "X", "2",
     ";top\n[A]\n;c\n\x01junk\nX=2\n[Z]\nq\n"},
    {"sectionCaseInsensitive", "[advance]\nLanguage=1\n", "Advance", "LANGUAGE", "2",
     "[advance]\nLanguage=2\n"},
    {"valueCutAtLineBreak", "[A]\n", "A", "K", "ab\n[B]\nX=1", "[A]\nK=ab\n"},
    {"emptyValue", "[A]\nK=1\n", "A", "K", "", "[A]\nK=\n"},
};

class ProfileRewrite : public ::testing::TestWithParam<WriteCase>
{
};

TEST_P(ProfileRewrite, ChangesOnlyTheKey)
{
    const WriteCase &c = GetParam();
    EXPECT_EQ(ProfileFile::Rewrite(c.before, c.section, c.key, c.value), c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileRewrite, ::testing::ValuesIn(writeCases),
                         CaseName<WriteCase>);

TEST_F(ProfileFileTest, FirstWriteCreatesTheFileAndReadsBack)
{
    // The first write creates the file, and the second appends its section after the first, so
    // section order follows write order.
    EXPECT_TRUE(file.WriteInt("LastChange", "FineTune", -12));
    EXPECT_TRUE(file.WriteString("Advance", "ExtraEXEFileName", "/usr/bin/tool"));
    EXPECT_EQ(TempDir::Read(path), "[LastChange]\nFineTune=-12\n[Advance]\n"
                                   "ExtraEXEFileName=/usr/bin/tool\n");
    EXPECT_EQ(file.ReadInt("LastChange", "FineTune", 0), -12);
    EXPECT_EQ(file.ReadString("Advance", "ExtraEXEFileName", "", 512), "/usr/bin/tool");
}

TEST_F(ProfileFileTest, WriteKeepsAVeryLongAndBinaryFileIntact)
{
    // A 300000-byte line and a line holding a zero byte must survive the rewrite unchanged; the
    // explicit length 11 keeps the zero byte in the string.
    std::string before = "[A]\nX=" + std::string(300000, 'x') + "\n";
    before += std::string("\0\xff\x01 binary\n", 11);
    dir.Write("Stridon2.INI", before);
    ASSERT_TRUE(file.WriteInt("A", "K", 1));
    // The binary line is an unknown line of the section: the key goes after it.
    EXPECT_EQ(TempDir::Read(path), before + "K=1\n");
}

TEST_F(ProfileFileTest, WriteReplacesTheFileAtomically)
{
    dir.Write("Stridon2.INI", "[A]\nK=1\n");
    ASSERT_TRUE(file.WriteInt("A", "K", 2));
    EXPECT_EQ(TempDir::Read(path), "[A]\nK=2\n");
    // Nothing but the file itself is left in the folder (no temporary files).
    int entries = 0;
    // Exactly one entry in the folder means the write left nothing but the settings file behind.
    for ([[maybe_unused]] const auto &e : std::filesystem::directory_iterator(dir.Path()))
        ++entries;
    EXPECT_EQ(entries, 1);
    using std::filesystem::perms;
    // Only the owner bits are checked (read and write, no execute), since the group and other bits
    // depend on the umask.
    const perms mode = std::filesystem::status(path).permissions();
    EXPECT_EQ(mode & (perms::owner_read | perms::owner_write | perms::owner_exec),
              perms::owner_read | perms::owner_write);
}

TEST_F(ProfileFileTest, FailedWriteReturnsFalseAndKeepsTheOldFile)
{
    dir.Write("Stridon2.INI", "[A]\nK=1\n");
    const RecordingLog log;
    // The fault set by FailAfter(0) makes this WriteInt fail. The result must carry io_error, a
    // log line must name the key and the file, and the old contents must stay.
    FileIo::FailAfter(0);
    const FileResult failed = file.WriteInt("A", "K", 2);
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.Error, std::errc::io_error);
    EXPECT_TRUE(log.Has(LogArea::Settings, {"[A] K not written", "Stridon2.INI"}));
    EXPECT_EQ(TempDir::Read(path), "[A]\nK=1\n");
    // The fault was for one write only.
    EXPECT_TRUE(file.WriteInt("A", "K", 3));
    EXPECT_EQ(file.ReadInt("A", "K", 0), 3);
}

TEST_F(ProfileFileTest, UnreadableFileIsNeverReplacedByAWrite)
{
    // A directory at the path cannot be read as a settings file, so the write must fail rather
    // than replace it, and the file inside it stays untouched.
    std::filesystem::create_directory(path);
    dir.Write("Stridon2.INI/inner", "keep");
    EXPECT_FALSE(file.WriteInt("A", "K", 2));
    EXPECT_EQ(TempDir::Read(path / "inner"), "keep");
}

// The update thread writes its keys while the user-interface thread writes others:
// neither write may rewrite the file from a copy that misses the other's key.
TEST_F(ProfileFileTest, WritesFromTwoThreadsLoseNothing)
{
    // Each thread writes 100 distinct keys into its own section, and all 200 must read back
    // afterwards. A rewrite built from a copy taken before the other thread's write would lose
    // keys here.
    constexpr int Rounds = 100;
    // A failing ASSERT returns only from the lambda, ending that thread's writes while the
    // read-back checks still run.
    const auto writeKeys = [this](const char *section) {
        for (int i = 0; i < Rounds; ++i)
            ASSERT_TRUE(file.WriteInt(section, "K" + std::to_string(i), i));
    };
    std::thread update(writeKeys, "Update");
    writeKeys("Summary");
    update.join();
    for (int i = 0; i < Rounds; ++i) {
        EXPECT_EQ(file.ReadInt("Update", "K" + std::to_string(i), -1), i);
        EXPECT_EQ(file.ReadInt("Summary", "K" + std::to_string(i), -1), i);
    }
}

TEST_F(ProfileFileTest, WriteIntoAMissingFolderFails)
{
    ProfileFile nowhere(dir / "missing" / "Stridon2.INI");
    // Missing parent folders are not created: the write fails and the folder stays absent.
    EXPECT_FALSE(nowhere.WriteInt("A", "K", 1));
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

} // namespace
