/*
 * Checks reading and writing the device's CLOCK.TXT. Reading applies defaults and then takes each
 * key found on a line, clamping values to what the device takes. A time set rewrites the clock
 * lines, keeps the other lines in order and records the change in the settings file. A factory
 * write produces the whole file and then a marker file. Injected file faults check that a file
 * that cannot be read or written is left in place.
 */
#include "device/ClockFile.h"
#include "app/ProfileFile.h"
#include "device/MarkerFile.h"
#include "platform/Clock.h"
#include "platform/FileIo.h"
#include "support/RecordingLog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <string>

namespace
{

std::tm At(int year, int month, int day, int hour, int minute, int second)
{
    return LocalTime(year, month, day, hour, minute, second);
}

// Applies the defaults before parsing, as a read of a fresh record does.
DeviceSettingsRecord Loaded(const std::string &text)
{
    DeviceSettingsRecord r;
    ResetBeforeClockFile(r);
    LoadClockText(text, r);
    return r;
}

using Disp = std::array<int, 10>;

std::string Repeat(const std::string &text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

} // namespace

TEST(ClockFileReader, DemoTestComesFirst)
{
    // A line with Demo=1 sets no message, even though it also holds UStr=.
    const auto r = Loaded("UStr=Hi Demo=1\n");
    EXPECT_EQ(r.Message(), "");
}

TEST(ClockFileReader, KeyFoundAnywhereAndLineEndKept)
{
    // The key counts wherever it sits on the line, and the message keeps its line end.
    EXPECT_EQ(Loaded("xxUStr=ABC\n").Message(), "ABC\n");
    EXPECT_EQ(Loaded("UStr=Hello\r\n").Message(), "Hello\n"); // CR LF arrives as one LF
    EXPECT_EQ(Loaded("UStr=Hello").Message(), "Hello");
    // The message keeps at most 36 characters, so a 40-character value loses its last four and its
    // line end.
    EXPECT_EQ(Loaded("UStr=" + std::string(40, 'm') + "\n").Message(), std::string(36, 'm'));
    // A zero byte ends the text the reader sees.
    EXPECT_EQ(Loaded(std::string("UStr=ab\0cd\n", 11)).Message(), "ab");
}

struct DispCase {
    const char *Value;
    Disp Expected;
};

class ClockFileDisp : public ::testing::TestWithParam<DispCase>
{
};

TEST_P(ClockFileDisp, LettersDigitsAndClamping)
{
    // Letters from A count from 0 and digits count as themselves, and Z is clamped to 10. Reading
    // stops at the first other character or after ten places, and unread places keep the default
    // GAGJKEJAAA.
    EXPECT_EQ(Loaded(std::string("Disp=") + GetParam().Value + "\n").Disp, GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(All, ClockFileDisp,
                         ::testing::Values(DispCase{"GAGJKEJAAA", {6, 0, 6, 9, 10, 4, 9, 0, 0, 0}},
                                           DispCase{"6069A49000", {6, 0, 6, 9, 0, 4, 9, 0, 0, 0}},
                                           DispCase{"ZZ", {10, 10, 6, 9, 10, 4, 9, 0, 0, 0}},
                                           DispCase{"bc-dd", {1, 2, 6, 9, 10, 4, 9, 0, 0, 0}},
                                           DispCase{"12345678901", {1, 2, 3, 4, 5, 6, 7, 8, 9, 0}},
                                           DispCase{"", {6, 0, 6, 9, 10, 4, 9, 0, 0, 0}}));

struct NumberCase {
    const char *Text;
    int TAdj, TAdjSuggested, Sped, HMod;
};

class ClockFileNumbers : public ::testing::TestWithParam<NumberCase>
{
};

TEST_P(ClockFileNumbers, ReadAndClamped)
{
    const auto r = Loaded(GetParam().Text);
    EXPECT_EQ(r.TAdj, GetParam().TAdj);
    EXPECT_EQ(r.TAdjSuggested, GetParam().TAdjSuggested);
    EXPECT_EQ(r.Sped, GetParam().Sped);
    EXPECT_EQ(r.HMod, GetParam().HMod);
}

// TAdj is clamped to -99..99 while TAdjSuggested keeps the value read, saturating at INT_MAX. Sped
// is clamped to 0..8 and HMod is taken as written. Text that is not a number leaves Sped at 4 and
// TAdj and HMod at 0. A key inside a REM line is still read.
INSTANTIATE_TEST_SUITE_P(
    All, ClockFileNumbers,
    ::testing::Values(NumberCase{"TAdj=150\n", 99, 150, 4, 0},
                      NumberCase{"TAdj=-12\nSped=12\nHMod=1\n", -12, -12, 8, 1},
                      NumberCase{"TAdj= +7\r\nSped=-3\r\nHMod=5\r\n", 7, 7, 0, 5},
                      NumberCase{"TAdj=abc\nSped=\nHMod=x1\n", 0, 0, 4, 0},
                      NumberCase{"TAdj=99999999999999\n", 99, 2147483647, 4, 0},
                      NumberCase{"Date=20150527\nTime=120000\nREM : TAdj=5\n", 5, 5, 4, 0}));

TEST(ClockFileReader, PictureStopsAtFirstNonHexPair)
{
    // Hex pairs fill the picture until the first pair that is not hex; every byte after that stays
    // 0xFF.
    auto r = Loaded("UPic=FF00\n");
    EXPECT_EQ(r.UPic[0], 0xFF);
    EXPECT_EQ(r.UPic[1], 0x00);
    for (int i = 2; i < 40; ++i)
        EXPECT_EQ(r.UPic[i], 0xFF);
    // The lone 2 is no whole pair, so the picture ends after 0x1B.
    r = Loaded("UPic=0a1B2\n");
    EXPECT_EQ(r.UPic[0], 0x0A);
    EXPECT_EQ(r.UPic[1], 0x1B);
    EXPECT_EQ(r.UPic[2], 0xFF);
    // 50 pairs are given, but only 39 are taken.
    r = Loaded("UPic=" + std::string(100, '1') + "\n");
    EXPECT_EQ(r.UPic[38], 0x11);
    EXPECT_EQ(r.UPic[39], 0xFF); // the 40th byte always ends the picture
}

TEST(ClockFileReader, LongLineArrivesInPieces)
{
    // 127 characters make the first piece; the rest is read as a line of its own.
    const std::string text = std::string(122, 'x') + "UStr=" + "TAdj=-5\n";
    const auto r = Loaded(text);
    EXPECT_EQ(r.Message(), "");
    EXPECT_EQ(r.TAdj, -5);
}

TEST(ClockFileReader, MissingFileGivesDefaultsAndZeroLetterOnlyResets)
{
    TempDir dir;
    DeviceSettingsRecord r;
    r.Sped = 7;
    r.SetMessage("old");
    // Reading fails on a missing file, yet the record is still reset: Sped returns to 4 and the
    // message is cleared.
    EXPECT_FALSE(ReadClockFile(dir.Path(), r));
    EXPECT_EQ(r.Sped, 4);
    EXPECT_EQ(r.Message(), "");
    r.Sped = 7;
    // A zero drive letter also fails but resets the record.
    EXPECT_FALSE(ReadClockFile(char(0), r));
    EXPECT_EQ(r.Sped, 4);
}

TEST(ClockFileReader, FileNameMatchesWithoutCase)
{
    TempDir dir;
    // A lower-case clock.txt is found.
    dir.Write("clock.txt", "Sped=2\r\nUStr=Go\r\n");
    DeviceSettingsRecord r;
    EXPECT_TRUE(ReadClockFile(dir.Path(), r));
    EXPECT_EQ(r.Sped, 2);
    EXPECT_EQ(r.Message(), "Go\n");
}

TEST(ClockFileTimeSet, KeepsOtherLinesInOrderAndDropsComments)
{
    TempDir dir;
    dir.Write("CLOCK.TXT", "Date=20140101\r\nTime=010101\r\nTAdj=3\r\nHMod=0\r\nUStr=Hi\r\n"
                           "REM : comment\r\nSped=5\r\n");
    ProfileFile settings(dir / "Stridon2.INI");
    // Date and Time come first with the new clock, then TAdj and HMod. The other old lines follow
    // in order, REM lines are dropped and CR LF ends kept. The settings file records the time,
    // fine tune and hour mode under LastChange.
    EXPECT_TRUE(RewriteClockFile(dir.Path(), -7, 1, At(2015, 5, 27, 8, 9, 10), settings));
    EXPECT_EQ(TempDir::Read(dir / "CLOCK.TXT"),
              "Date=20150527\r\nTime=080910\r\nTAdj=-7\r\nHMod=1\r\nUStr=Hi\r\nSped=5\r\n");
    EXPECT_EQ(settings.ReadString("LastChange", "Date", "", 64), "2015-05-27 08:09:10");
    EXPECT_EQ(settings.ReadInt("LastChange", "FineTune", 0), -7);
    EXPECT_EQ(settings.ReadInt("LastChange", "HourMode", 0), 1);
}

struct KeptCase {
    const char *Name;
    std::string Old;
    std::string Kept;
};

class ClockFileKept : public ::testing::TestWithParam<KeptCase>
{
};

TEST_P(ClockFileKept, KeptLines)
{
    // The text gets the four clock lines, then the kept old lines.
    const std::string text = ClockFileTimeSetText(GetParam().Old, 0, 0, At(2015, 1, 2, 3, 4, 5));
    EXPECT_EQ(text, "Date=20150102\nTime=030405\nTAdj=0\nHMod=0\n" + GetParam().Kept);
}

INSTANTIATE_TEST_SUITE_P(
    All, ClockFileKept,
    ::testing::Values(KeptCase{"KeyInsideKept", "xxUStr=ABC\n", "xxUStr=ABC\n"},
                      KeptCase{"DemoKept", "Demo=1\nREM :x\n\n", "Demo=1\n"},
                      KeptCase{"ControlCutsLine", "UStr=ab\tcd\nSped=\xe9t\n", "UStr=ab\nSped=\n"},
                      KeptCase{"LastLineWithoutEnd", "Sped=3\nUStr=last", "Sped=3\nUStr=last\n"},
                      KeptCase{"LongLineInPieces", "UStr=" + std::string(300, 'a') + "\n",
                               "UStr=" + std::string(194, 'a') + "\n" + std::string(106, 'a') +
                                   "\n"},
                      KeptCase{"LimitOf2048", Repeat(std::string(99, 'y') + "\n", 21) + "z\n",
                               Repeat(std::string(99, 'y') + "\n", 20)}),
    [](const auto &tp) { return std::string(tp.param.Name); });

TEST(ClockFileTimeSet, MissingFileGetsTheClockLinesAndSettingsAreWrittenAnyway)
{
    TempDir dir;
    ProfileFile settings(dir / "Stridon2.INI");
    // No drive folder: the write fails, but the fine tune is still recorded in the settings file.
    EXPECT_TRUE(RewriteClockFile(dir / "drive", 4, 0, At(2015, 5, 27, 8, 9, 10), settings) ==
                false);
    EXPECT_EQ(settings.ReadInt("LastChange", "FineTune", 0), 4);
    std::filesystem::create_directories(dir / "drive");
    // With the folder present and no CLOCK.TXT, the new file holds only the four clock lines.
    EXPECT_TRUE(RewriteClockFile(dir / "drive", 4, 0, At(2015, 5, 27, 8, 9, 10), settings));
    EXPECT_EQ(TempDir::Read(dir / "drive/CLOCK.TXT"),
              "Date=20150527\r\nTime=080910\r\nTAdj=4\r\nHMod=0\r\n");
}

TEST(ClockFileTimeSet, FailedWriteKeepsTheOldFile)
{
    TempDir dir;
    dir.Write("CLOCK.TXT", "UStr=keep\r\n");
    ProfileFile settings(dir / "Stridon2.INI");
    const RecordingLog log;
    FileIo::FailAfter(0);
    // With writes failing, the call fails and logs the file, and the old content stays as it was.
    EXPECT_FALSE(RewriteClockFile(dir.Path(), 4, 0, At(2015, 5, 27, 8, 9, 10), settings));
    FileIo::ClearFaults();
    EXPECT_TRUE(log.Has(LogArea::Device, {"clock file not written", "CLOCK.TXT"}));
    EXPECT_EQ(TempDir::Read(dir / "CLOCK.TXT"), "UStr=keep\r\n");
}

TEST(ClockFileTimeSet, AClockFileThatCannotBeReadIsNotReplaced)
{
    TempDir dir;
    // A CLOCK.TXT that is there but yields no content; a link to a folder stands in for
    // a file whose sectors cannot be read. Its message, picture and display lines are
    // not known, so writing the clock lines alone would lose them.
    dir.Write("elsewhere/UStr", "keep");
    std::filesystem::create_directory_symlink(dir / "elsewhere", dir / "CLOCK.TXT");
    ProfileFile settings(dir / "Stridon2.INI");
    const RecordingLog log;
    EXPECT_FALSE(RewriteClockFile(dir.Path(), 4, 0, At(2015, 5, 27, 8, 9, 10), settings));
    // Neither the link nor the folder it points to is touched.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "CLOCK.TXT"));
    EXPECT_EQ(TempDir::Read(dir / "elsewhere/UStr"), "keep");
    EXPECT_TRUE(log.Has(LogArea::Device, {"clock file not read", "CLOCK.TXT"}));
}

TEST(ClockFileTimeSet, AClockFileNotFlushedToTheDeviceIsNotWritten)
{
    TempDir dir;
    ProfileFile settings(dir / "Stridon2.INI");
    const RecordingLog log;
    // The stick is pulled between the rename and the flush of its folder.
    FileIo::FolderFlushFails(EIO);
    EXPECT_FALSE(RewriteClockFile(dir.Path(), 4, 0, At(2015, 5, 27, 8, 9, 10), settings));
    FileIo::ClearFaults();
    // The rename went through but the folder flush failed, so the call still fails and the log
    // says the file is in place.
    EXPECT_TRUE(log.Has(LogArea::Device, {"clock file not written", "CLOCK.TXT", "in place"}));
}

TEST(ClockFileFactory, WholeFileAndMarker)
{
    TempDir dir;
    DeviceSettingsRecord r;
    ResetBeforeClockFile(r);
    r.SetMessage("Hi\x01 th\xe9re~");
    r.UPic[0] = 0x0A;
    r.UPic[1] = 0x00;
    r.Sped = 3;
    r.TAdj = -2;
    r.HMod = 1;
    EXPECT_TRUE(WriteFactoryClockFile(dir.Path(), 'F', r, At(2015, 5, 27, 8, 9, 10)));
    // The keys come in a fixed order: UStr, UPic, Disp, Sped, TAdj, Date, Time, HMod. The control
    // byte and the byte outside ASCII are dropped from the message. The picture is written up to
    // its first 0xFF byte.
    EXPECT_EQ(TempDir::Read(dir / "CLOCK.TXT"),
              "UStr=Hi thre~\r\nUPic=0A00\r\nDisp=GAGJKEJAAA\r\nSped=3\r\nTAdj=-2\r\n"
              "Date=20150527\r\nTime=080910\r\nHMod=1\r\n");
    // The record's own message is cleaned to match what was written.
    EXPECT_EQ(r.Message(), "Hi thre~");
    ASSERT_TRUE(std::filesystem::exists(dir / "VUDEVAZO.DAT"));
    // Drive letter F gives an empty marker file next to CLOCK.TXT.
    EXPECT_EQ(std::filesystem::file_size(dir / "VUDEVAZO.DAT"), 0u);

    // The written file reads back to the same record.
    DeviceSettingsRecord back;
    ASSERT_TRUE(ReadClockFile(dir.Path(), back));
    // Read back, the message gains the line end the file gave it.
    EXPECT_EQ(back.Message(), "Hi thre~\n");
    EXPECT_EQ(back.UPic[0], 0x0A);
    EXPECT_EQ(back.UPic[1], 0x00);
    EXPECT_EQ(back.UPic[2], 0xFF);
    EXPECT_EQ(back.Disp, DefaultDisp);
    EXPECT_EQ(back.Sped, 3);
    EXPECT_EQ(back.TAdj, -2);
    EXPECT_EQ(back.HMod, 1);
}

TEST(ClockFileFactory, PictureStartingWithFFWritesNoDigits)
{
    DeviceSettingsRecord r = Loaded("UPic=FF00\n");
    const std::string text = ClockFileFactoryText(r, At(2015, 5, 27, 8, 9, 10));
    // A picture whose first byte is 0xFF writes an empty UPic value.
    EXPECT_NE(text.find("UPic=\nDisp="), std::string::npos);
}

// A fine tune the device cannot take (the measured drift of an automatic fine tune, or a
// hand-edited settings file) goes out as the nearest end of -99..99, as in the command
// block; the record keeps it.
TEST(ClockFileFactory, FineTuneBeyondTheDeviceRangeIsWrittenAsItsNearestEnd)
{
    struct Case {
        int tadj;
        const char *line;
    };
    const Case cases[] = {
        {150, "\nTAdj=99\n"},  {-250, "\nTAdj=-99\n"},    {99, "\nTAdj=99\n"},
        {-99, "\nTAdj=-99\n"}, {INT_MIN, "\nTAdj=-99\n"}, {INT_MAX, "\nTAdj=99\n"},
    };
    for (const Case &c : cases) {
        DeviceSettingsRecord r;
        ResetBeforeClockFile(r);
        r.TAdj = c.tadj;
        const std::string text = ClockFileFactoryText(r, At(2015, 5, 27, 8, 9, 10));
        EXPECT_NE(text.find(c.line), std::string::npos) << c.tadj << "\n" << text;
        EXPECT_EQ(r.TAdj, c.tadj);
    }
}

TEST(ClockFileFactory, UnwritableDriveWritesNoMarker)
{
    TempDir dir;
    DeviceSettingsRecord r;
    // When CLOCK.TXT cannot be written, no marker is written either.
    EXPECT_FALSE(WriteFactoryClockFile(dir / "absent", 'F', r, At(2015, 5, 27, 8, 9, 10)));
    EXPECT_FALSE(std::filesystem::exists(dir / "absent/VUDEVAZO.DAT"));
}

TEST(MarkerFile, Forms)
{
    TempDir dir;
    const std::string collection = MarkerFileContent('E', MarkerForm::Collection);
    ASSERT_EQ(collection.size(), 80u);
    EXPECT_EQ(collection.substr(0, 18), std::string("E://VUDEVAZO.DAT\0\0", 18));
    // The collection form is the drive, ://, and the name (16 characters), padded with zeros to 80
    // bytes.
    EXPECT_EQ(collection, std::string("E://VUDEVAZO.DAT") + std::string(64, '\0'));
    const std::string scan = MarkerFileContent('G', MarkerForm::FactoryScan);
    // The factory scan form uses a backslash, so 15 characters and 65 zeros.
    EXPECT_EQ(scan, std::string("G:\\VUDEVAZO.DAT") + std::string(65, '\0'));
    EXPECT_TRUE(WriteMarkerFile(dir.Path(), 'E', MarkerForm::Collection));
    EXPECT_EQ(TempDir::Read(dir / "VUDEVAZO.DAT"), collection);
    // An existing marker in another case is the same file.
    dir.Write("vudevazo.dat", "x");
    std::filesystem::remove(dir / "VUDEVAZO.DAT");
    // The marker already there in lower case is written over, empty, instead of a second file
    // being made.
    EXPECT_TRUE(WriteMarkerFile(dir.Path(), 'E', MarkerForm::Empty));
    EXPECT_EQ(TempDir::Read(dir / "vudevazo.dat"), "");
    EXPECT_FALSE(std::filesystem::exists(dir / "VUDEVAZO.DAT"));
}
