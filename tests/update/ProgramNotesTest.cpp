// The build stamp and version notes: read from crafted files of every shape that matters,
// and from the program this build made.
#include "support/TempDir.h"
#include "update/CraftedProgram.h"
#include "updater/checks/ReadBuildStamp.h"
#include "updater/checks/ReadFileVersion.h"

#include <gtest/gtest.h>

#include <fstream>

namespace
{

// Lays the word out lowest byte first, so 0x01020304 becomes the bytes 04 03 02 01, the order in
// which ReadBuildStamp is expected to decode the stamp.
std::string LittleEndian(uint32_t word)
{
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((word >> (8 * i)) & 0xFF);
    return bytes;
}

// A file of `size` filler bytes with the signature at `at` and the stamp 8 bytes after.
std::string SignatureAt(std::size_t size, std::size_t at, uint32_t stamp)
{
    // The 0x11 filler can never form "PE\0\0", so the only signature in the file is the one placed
    // at `at`.
    std::string bytes(size, '\x11');
    bytes.replace(at, 4, std::string("PE\0\0", 4));
    // When the stamp would not fit, only the signature is written: with `at` 512 in 520 bytes, 512
    // + 12 = 524 > 520, so the stampWouldLiePastTheEnd case holds a signature with no room for a
    // stamp.
    if (at + 12 <= size)
        bytes.replace(at + 8, 4, LittleEndian(stamp));
    return bytes;
}

// A case's bytes become the file; `stamp` is checked only when `read` is true, otherwise the test
// checks that the output kept its sentinel.
struct StampCase {
    const char *name;
    std::string bytes;
    bool read;      // ReadBuildStamp succeeds
    uint32_t stamp; // the stamp it gives
};

// Cases print as their names.
void PrintTo(const StampCase &c, std::ostream *out)
{
    *out << c.name;
}

class ReadBuildStampCases : public ::testing::TestWithParam<StampCase>
{
};

TEST_P(ReadBuildStampCases, ReadsTheWordEightBytesAfterTheFirstSignature)
{
    const StampCase &c = GetParam();
    TempDir dir;
    const auto file = dir.Write("program", c.bytes);
    // Preset to a sentinel, so a failed read can be shown to leave the output alone.
    uint32_t stamp = 0x12345678;
    ASSERT_EQ(ReadBuildStamp(file, stamp), c.read);
    if (c.read)
        EXPECT_EQ(stamp, c.stamp);
    else
        EXPECT_EQ(stamp, 0x12345678u); // untouched
}

std::string TwoSignatures()
{
    // The first signature sits at 200 with the expected stamp; the second, written just below at
    // 400 with 0x7FFFFFFF at 408, must be ignored.
    std::string bytes = SignatureAt(1024, 200, 0x5565A1B0);
    bytes.replace(400, 12, std::string("PE\0\0\0\0\0\0", 8) + LittleEndian(0x7FFFFFFF));
    return bytes;
}

std::string SignatureOffByTwo()
{
    // "PE\0\0" at an offset that is not a multiple of 4 is no signature word.
    return SignatureAt(1024, 202, 0x5565A1B0);
}

// A true result with NoBuildStamp means the file was read but no word qualified. Only files under
// 512 bytes fail outright: exactly512 reads, 511Bytes and empty do not. lastPlaceInTheWindow puts
// the signature at BuildStampWindow - 12, so its stamp ends exactly at the window's edge;
// pastTheWindow puts it just beyond, where it is not seen.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadBuildStampCases,
    ::testing::Values(
        StampCase{"crafted", CraftedProgram().Bytes(), true, 0x5565A1B0},
        StampCase{"crafted32",
                  [] {
                      // ELF32 has smaller headers than ELF64, so the notes, and with them the
                      // signature, lie at other offsets.
                      CraftedProgram p;
                      p.Wide = false;
                      return p.Bytes();
                  }(),
                  true, 0x5565A1B0},
        StampCase{"firstOfTwo", TwoSignatures(), true, 0x5565A1B0},
        StampCase{"atStart", SignatureAt(512, 0, 0xDEADBEEF), true, 0xDEADBEEF},
        StampCase{"lastPlaceInTheWindow", SignatureAt(8192, BuildStampWindow - 12, 0x01020304),
                  true, 0x01020304},
        StampCase{"pastTheWindow", SignatureAt(8192, BuildStampWindow, 0x01020304), true,
                  NoBuildStamp},
        StampCase{"stampWouldLiePastTheEnd", SignatureAt(520, 512, 0), true, NoBuildStamp},
        StampCase{"unaligned", SignatureOffByTwo(), true, NoBuildStamp},
        StampCase{"none", std::string(4096, 'x'), true, NoBuildStamp},
        StampCase{"exactly512", SignatureAt(512, 100, 7), true, 7},
        StampCase{"511Bytes", SignatureAt(511, 100, 7), false, 0},
        StampCase{"empty", std::string(), false, 0}),
    [](const ::testing::TestParamInfo<StampCase> &param) { return std::string(param.param.name); });

// The output is left as it was when the file cannot be opened, as in the failing byte cases.
TEST(ReadBuildStamp, FileThatDoesNotOpenIsAFailure)
{
    uint32_t stamp = 5;
    EXPECT_FALSE(ReadBuildStamp("/nonexistent/stridon2", stamp));
    EXPECT_EQ(stamp, 5u);
}

// ms and ls each pack two 16-bit parts, the high one first: V = {1, 12, 3, 65535} gives ms
// 0x0001000C and ls 0x0003FFFF.
struct VersionCase {
    const char *name;
    std::string bytes;
    bool found;
    uint32_t ms, ls;
};

// Cases print as their names.
void PrintTo(const VersionCase &c, std::ostream *out)
{
    *out << c.name;
}

class ReadFileVersionCases : public ::testing::TestWithParam<VersionCase>
{
};

TEST_P(ReadFileVersionCases, ReadsTheVersionNote)
{
    const VersionCase &c = GetParam();
    TempDir dir;
    const auto file = dir.Write("program", c.bytes);
    // Sentinels that every failing case expects to find unchanged.
    uint32_t ms = 0xAAAAAAAA, ls = 0xBBBBBBBB;
    ASSERT_EQ(ReadFileVersion(file, ms, ls), c.found);
    EXPECT_EQ(ms, c.found ? c.ms : 0xAAAAAAAA);
    EXPECT_EQ(ls, c.found ? c.ls : 0xBBBBBBBB);
}

CraftedProgram WithVersion(std::array<uint16_t, 4> version)
{
    CraftedProgram p;
    p.Version = version;
    return p;
}

// Overwrites `with.size()` bytes at `at` in a copy; used to corrupt one field of a note header.
std::string Changed(std::string bytes, std::size_t at, std::string_view with)
{
    bytes.replace(at, with.size(), with);
    return bytes;
}

// The last part is 65535, so a 16-bit part at its top value must come through whole.
const std::array<uint16_t, 4> V = {1, 12, 3, 65535};

// The offsets 152 + 4 and 152 + 8 are the descriptor size and type words of the version note's
// header, and 152 itself is its name size; 0x40 there makes the name run beyond the note segment.
// The cut at 60 bytes ends inside the 64-byte ELF64 file header, the cut at 100 inside the program
// header that follows it.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadFileVersionCases,
    ::testing::Values(
        VersionCase{"elf64", WithVersion(V).Bytes(), true, 0x0001000C, 0x0003FFFF},
        VersionCase{"elf32",
                    [] {
                        CraftedProgram p = WithVersion(V);
                        p.Wide = false;
                        return p.Bytes();
                    }(),
                    true, 0x0001000C, 0x0003FFFF},
        VersionCase{"bigEndian",
                    [] {
                        // The same notes with every ELF field and note word byte-swapped must give
                        // the same parts.
                        CraftedProgram p = WithVersion(V);
                        p.BigEndian = true;
                        return p.Bytes();
                    }(),
                    true, 0x0001000C, 0x0003FFFF},
        VersionCase{"withoutStampNote",
                    [] {
                        // Without the stamp note the version note moves forward, so this shows it
                        // is found without relying on the offset 152 used below.
                        CraftedProgram p = WithVersion({2, 0, 0, 1});
                        p.Stamp.reset();
                        return p.Bytes();
                    }(),
                    true, 0x00020000, 0x00000001},
        VersionCase{"noVersionNote", CraftedProgram().Bytes(), false, 0, 0},
        // The owner "Stridon" sits 12 bytes into each note; the version note follows the
        // 32-byte stamp note at 120.
        VersionCase{"otherOwner", Changed(WithVersion(V).Bytes(), 152 + 12, "Strixon"), false, 0,
                    0},
        VersionCase{"otherType", Changed(WithVersion(V).Bytes(), 152 + 8, std::string("\x07", 1)),
                    false, 0, 0},
        VersionCase{"descriptorOfOtherSize",
                    Changed(WithVersion(V).Bytes(), 152 + 4, std::string("\x06", 1)), false, 0, 0},
        VersionCase{"noteRunsPastItsSegment",
                    Changed(WithVersion(V).Bytes(), 152, std::string("\x40", 1)), false, 0, 0},
        VersionCase{"segmentPastTheEnd",
                    [] {
                        CraftedProgram p = WithVersion(V);
                        p.Size = 0; // the file ends with the notes
                        std::string bytes = p.Bytes();
                        // With no filler, dropping the last byte leaves the note segment reaching
                        // one byte past the file's end.
                        return bytes.substr(0, bytes.size() - 1);
                    }(),
                    false, 0, 0},
        VersionCase{"notElf", std::string(8192, 'x'), false, 0, 0},
        VersionCase{"headerOnly", WithVersion(V).Bytes().substr(0, 60), false, 0, 0},
        VersionCase{"programHeadersCut", WithVersion(V).Bytes().substr(0, 100), false, 0, 0},
        VersionCase{"empty", std::string(), false, 0, 0}),
    [](const ::testing::TestParamInfo<VersionCase> &param) {
        return std::string(param.param.name);
    });

TEST(ReadFileVersion, FileThatDoesNotOpenGivesFalse)
{
    uint32_t ms = 1, ls = 2;
    EXPECT_FALSE(ReadFileVersion("/nonexistent/stridon2", ms, ls));
    EXPECT_EQ(ms, 1u);
    EXPECT_EQ(ls, 2u);
}

// The program this build made carries the stamp the build worked out (the commit time)
// within its first page, and the project's version.
TEST(BuiltProgram, CarriesItsBuildStampAndVersion)
{
    uint32_t expected = 0;
    // A missing or unreadable stamp file leaves `expected` at 0, which the next assertion rejects.
    std::ifstream(BUILD_STAMP_FILE) >> expected;
    ASSERT_GT(expected, 1420070400u) << "a commit time after 2015";

    uint32_t stamp = 0;
    ASSERT_TRUE(ReadBuildStamp(STRIDON_PROGRAM, stamp));
    EXPECT_EQ(stamp, expected);
    // The stamp lies where the update server's check looks: in the first bytes.
    const std::string head = TempDir::Read(STRIDON_PROGRAM).substr(0, BuildStampWindow);
    // FindBuildStamp sees only `head`, so a match proves the stamp lies within the first
    // BuildStampWindow bytes and not merely somewhere in the file.
    EXPECT_EQ(FindBuildStamp(head), expected);
    EXPECT_NE(head.find(std::string("PE\0\0", 4)), std::string::npos);

    uint32_t ms = 0, ls = 0;
    ASSERT_TRUE(ReadFileVersion(STRIDON_PROGRAM, ms, ls));
    char version[40];
    // Splits each half into its high and low 16 bits: ms 0x0001000C and ls 0x0003FFFF print as
    // 1.12.3.65535.
    std::snprintf(version, sizeof version, "%u.%u.%u.%u", ms >> 16, ms & 0xFFFF, ls >> 16,
                  ls & 0xFFFF);
    std::string wanted = PROGRAM_VERSION;
    while (std::count(wanted.begin(), wanted.end(), '.') < 3)
        wanted += ".0";
    EXPECT_EQ(version, wanted);
}

} // namespace
