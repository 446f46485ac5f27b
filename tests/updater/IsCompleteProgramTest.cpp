/*
 * Checks that IsCompleteProgram accepts whole executable ELF files in both classes and byte
 * orders, and rejects files cut short, files with one damaged header byte and files that are not
 * ELF at all. Synthetic builds a file whose every offset is known, so each test can change the
 * exact byte it means to break.
 */
#include "updater/IsCompleteProgram.h"
#include "updater/UpdaterTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

// A small synthetic program: header, one program header, one section with contents
// and the section header table at the end, in either class and byte order.
std::string Synthetic(bool is64, bool bigEndian)
{
    // ELF header, program header and section header sizes: 64, 56 and 64 bytes for 64-bit, and 52,
    // 32 and 40 for 32-bit.
    const std::size_t header = is64 ? 64 : 52, ph = is64 ? 56 : 32, sh = is64 ? 64 : 40;
    const std::size_t contentsAt = header + ph, contentsSize = 100;
    // Contents follow the one program header, and the section table follows the contents:
    // 64+56+100 = 220 bytes before the table and 348 in all for 64-bit; 184 and 264 for 32-bit.
    const std::size_t shoff = contentsAt + contentsSize;
    std::string b(shoff + 2 * sh, '\0');
    auto put = [&](std::size_t at, uint64_t value, unsigned size) {
        for (unsigned i = 0; i < size; ++i) {
            // Most significant byte first when big-endian, so 0x0102 in two bytes is 01 02
            // big-endian and 02 01 little-endian.
            const unsigned shift = 8 * (bigEndian ? size - 1 - i : i);
            b[at + i] = static_cast<char>((value >> shift) & 0xFF);
        }
    };
    const unsigned w = is64 ? 8 : 4;
    b[0] = '\x7F', b[1] = 'E', b[2] = 'L', b[3] = 'F';
    // Class 1 is 32-bit and 2 is 64-bit; byte order 1 is little-endian and 2 big-endian; identity
    // version 1 follows.
    b[4] = is64 ? 2 : 1;
    b[5] = bigEndian ? 2 : 1;
    b[6] = 1;
    put(16, 2, 2); // an executable
    // Program header table offset, section table offset, then program header entry size and count
    // 1, section entry size and count 2.
    put(is64 ? 32 : 28, header, w);
    put(is64 ? 40 : 32, shoff, w);
    put(is64 ? 54 : 42, ph, 2);
    put(is64 ? 56 : 44, 1, 2);
    put(is64 ? 58 : 46, sh, 2);
    put(is64 ? 60 : 48, 2, 2);
    // Program header: the contents.
    put(header + (is64 ? 8 : 4), contentsAt, w);
    // The segment's file offset and file size cover exactly the 100 bytes of contents.
    put(header + (is64 ? 32 : 16), contentsSize, w);
    // Section 0 unused; section 1 holds the contents.
    const std::size_t s1 = shoff + sh;
    // Type 1 marks section 1 as having file contents, placed at contentsAt with 100 bytes.
    put(s1 + 4, 1, 4);
    put(s1 + (is64 ? 24 : 16), contentsAt, w);
    put(s1 + (is64 ? 32 : 20), contentsSize, w);
    return b;
}

TEST(IsCompleteProgram, WholeProgramsPass)
{
    EXPECT_TRUE(IsCompleteProgram(UpdaterTest::Bytes(STANDIN_NEW)));
    EXPECT_TRUE(IsCompleteProgram(UpdaterTest::Bytes(UPDATER_PROGRAM)));
    for (bool is64 : {false, true})
        for (bool bigEndian : {false, true})
            EXPECT_TRUE(IsCompleteProgram(Synthetic(is64, bigEndian))) << is64 << bigEndian;
}

TEST(IsCompleteProgram, ProgramsCutShortFail)
{
    const std::string program = UpdaterTest::Bytes(STANDIN_NEW);
    // 0 and 4 leave no whole identity, 63 ends inside the 64-bit header, and 64 holds only that
    // header.
    for (std::size_t keep : {std::size_t(0), std::size_t(4), std::size_t(63), std::size_t(64),
                             std::size_t(1000), program.size() / 2, program.size() - 1})
        EXPECT_FALSE(IsCompleteProgram(program.substr(0, keep))) << keep;
    for (bool is64 : {false, true}) {
        const std::string s = Synthetic(is64, false);
        // Dropping the last byte cuts the end of section 1's header.
        EXPECT_FALSE(IsCompleteProgram(s.substr(0, s.size() - 1))) << is64;
    }
}

TEST(IsCompleteProgram, DamagedHeadersFail)
{
    struct Damage {
        const char *name;
        std::size_t at;
        char value;
    };
    // Offsets are for the little-endian 64-bit file; 39, 57 and the last entry hit the top byte of
    // a field, so 0x7F makes it point or count far past the 348 bytes.
    const Damage damages[] = {
        {"magic", 1, 'X'},
        {"class", 4, 3},
        {"byteOrder", 5, 0},
        {"version", 6, 2},
        {"type", 16, 1}, // a relocatable object is no program
        {"programHeaderSize", 54, 55},
        {"programHeaderCount", 57, 0x7F}, // far more headers than the file holds
        {"programHeaderOffset", 39, 0x7F},
        {"sectionHeaderSize", 58, 63},
        {"sectionContents", 64 + 56 + 100 + 64 + 32 + 7, 0x7F}, // section 1 size
    };
    const std::string good = Synthetic(true, false);
    for (const Damage &d : damages) {
        std::string bad = good;
        bad[d.at] = d.value;
        EXPECT_FALSE(IsCompleteProgram(bad)) << d.name;
    }
    // A script has no ELF magic.
    EXPECT_FALSE(IsCompleteProgram("#!/bin/sh\necho hello\n"));
}

TEST(IsCompleteProgram, SectionsWithoutContentsAndNoSectionTableAreAccepted)
{
    std::string noTable = Synthetic(true, false);
    // Bytes 40 to 47 hold the 64-bit section table offset; zero means there is no table.
    for (int i = 40; i < 48; ++i)
        noTable[i] = 0; // no section header table
    EXPECT_TRUE(IsCompleteProgram(noTable));

    std::string noBits = Synthetic(true, false);
    const std::size_t s1 = 64 + 56 + 100 + 64;
    // Type 8 marks a section that takes no file space.
    noBits[s1 + 4] = 8;         // contents only in memory
    noBits[s1 + 32 + 7] = 0x7F; // so its size does not matter
    EXPECT_TRUE(IsCompleteProgram(noBits));
}

} // namespace
