/*
 * Checks that the bytes are an ELF executable whose headers, and every segment and section they
 * describe, lie wholly inside the bytes, so that a truncated download is refused. Field offsets
 * come from a Layout chosen by the file's class and are read through ElfFields in the file's byte
 * order.
 */
#include "updater/IsCompleteProgram.h"

#include "updater/ElfFields.h"

#include <cstdint>

namespace
{

// Field offsets and sizes of the two classes of the format.
struct Layout {
    unsigned word; // size of an address or offset
    uint64_t phoff, shoff, phentsize, phnum, shentsize, shnum;
    uint64_t programHeaderSize, pOffset, pFilesz;
    uint64_t sectionHeaderSize, shType, shOffset, shSize;
};

constexpr Layout Elf32 = {4, 28, 32, 42, 44, 46, 48, 32, 4, 16, 40, 4, 16, 20};
constexpr Layout Elf64 = {8, 32, 40, 54, 56, 58, 60, 56, 8, 32, 64, 4, 24, 32};

constexpr uint64_t SectionWithoutContents = 8; // SHT_NOBITS
constexpr uint64_t UnusedSection = 0;          // SHT_NULL

} // namespace

bool IsCompleteProgram(std::string_view bytes)
{
    // 52 bytes is the least accepted; the wider 64-bit fields past it are still bounds-checked by
    // Read.
    if (bytes.size() < 52 || bytes[0] != '\x7F' || bytes.substr(1, 3) != "ELF")
        return false;
    const unsigned char elfClass = static_cast<unsigned char>(bytes[4]);
    const unsigned char encoding = static_cast<unsigned char>(bytes[5]);
    // Class 1 or 2, encoding 1 (little-endian) or 2 (big-endian), and version 1; anything else is
    // refused before any field is read.
    if ((elfClass != 1 && elfClass != 2) || (encoding != 1 && encoding != 2) || bytes[6] != 1)
        return false;
    const Layout &l = elfClass == 1 ? Elf32 : Elf64;
    const ElfFields r(bytes, encoding == 2);

    uint64_t type, phoff, shoff, phentsize, phnum, shentsize, shnum;
    if (!r.Read(16, 2, type) || !r.Read(l.phoff, l.word, phoff) ||
        !r.Read(l.shoff, l.word, shoff) || !r.Read(l.phentsize, 2, phentsize) ||
        !r.Read(l.phnum, 2, phnum) || !r.Read(l.shentsize, 2, shentsize) ||
        !r.Read(l.shnum, 2, shnum))
        return false;
    if (type != 2 && type != 3) // an executable or a position-independent one
        return false;

    // The entry size must match the class exactly. For example, 13 headers of 56 bytes at offset
    // 64 must fit within bytes 64 to 792.
    if (phnum == 0 || phentsize != l.programHeaderSize || !r.Inside(phoff, phnum * phentsize))
        return false;
    for (uint64_t i = 0; i < phnum; ++i) {
        const uint64_t header = phoff + i * phentsize;
        uint64_t offset, size;
        if (!r.Read(header + l.pOffset, l.word, offset) ||
            !r.Read(header + l.pFilesz, l.word, size) || !r.Inside(offset, size))
            return false;
    }

    // Section headers are optional: when none are listed, the segment checks alone decide.
    if (shoff == 0 || shnum == 0)
        return true;
    if (shentsize != l.sectionHeaderSize || !r.Inside(shoff, shnum * shentsize))
        return false;
    for (uint64_t i = 0; i < shnum; ++i) {
        const uint64_t header = shoff + i * shentsize;
        uint64_t sectionType, offset, size;
        if (!r.Read(header + l.shType, 4, sectionType) ||
            !r.Read(header + l.shOffset, l.word, offset) ||
            !r.Read(header + l.shSize, l.word, size))
            return false;
        // NOBITS and null sections take no bytes in the file, so their offset and size are not
        // checked.
        if (sectionType != SectionWithoutContents && sectionType != UnusedSection &&
            !r.Inside(offset, size))
            return false;
    }
    return true;
}
