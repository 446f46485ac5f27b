/*
 * Reads the program version from a note inside an ELF file. FindFileVersion checks the ELF
 * identification and reads the program header table, using the 32- or 64-bit layout and the file's
 * byte order through ElfFields. Each note segment that lies inside the bytes goes to
 * VersionInNotes, which walks the notes and decodes the first version note with the program's
 * owner name. ReadFileVersion maps the file read-only and runs the same search on the mapping.
 */
#include "updater/checks/ReadFileVersion.h"

#include "updater/ElfFields.h"
#include "updater/checks/ProgramNotes.h"

#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// The literal is split so that the E is not read as a fourth hex digit of the \x7F escape.
constexpr std::string_view ElfMagic("\x7F"
                                    "ELF",
                                    4);
constexpr uint32_t NoteSegment = 4; // PT_NOTE

// For example, RoundUp(13, 4) gives 16. Callers pass only 4 or 8, never zero.
uint64_t RoundUp(uint64_t value, uint64_t alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}

// Looks through the notes of one note segment.
bool VersionInNotes(const ElfFields &f, uint64_t offset, uint64_t size, uint64_t alignment,
                    uint32_t &ms, uint32_t &ls)
{
    // Each note is a 12-byte header (name size, descriptor size, type), then the name, then the
    // descriptor, each padded to the alignment.
    const uint64_t end = offset + size;
    uint64_t at = offset;
    while (at + 12 <= end) {
        uint64_t nameSize, descSize, type;
        if (!f.Read(at, 4, nameSize) || !f.Read(at + 4, 4, descSize) || !f.Read(at + 8, 4, type))
            return false;
        const uint64_t name = at + 12;
        // Example with alignment 4: a note at 0 named "Stridon\0" (8 units) has its name at 12,
        // its descriptor at RoundUp(20, 4) = 20, and with an 8-byte descriptor the next note at
        // 28.
        const uint64_t desc = RoundUp(name + nameSize, alignment);
        const uint64_t next = RoundUp(desc + descSize, alignment);
        // next > end rejects a note that overruns its segment. next <= at catches sizes so large
        // that the sum wraps around, so the walk cannot loop or go backwards.
        if (next > end || next <= at)
            return false;
        const std::string_view owner = f.Bytes().substr(name, nameSize);
        // The owner name is stored with its terminating zero.
        if (type == VersionNoteType && descSize == 8 && nameSize == ProgramNoteOwner.size() + 1 &&
            owner.substr(0, ProgramNoteOwner.size()) == ProgramNoteOwner && owner.back() == '\0') {
            uint64_t part[4];
            // The descriptor ends before next, inside the segment already checked to lie within
            // the bytes.
            for (unsigned i = 0; i < 4; ++i)
                f.Read(desc + 2 * i, 2, part[i]);
            // For example, parts 1, 2, 3, 4 give 0x00010002 and 0x00030004.
            ms = static_cast<uint32_t>(part[0] << 16 | part[1]);
            ls = static_cast<uint32_t>(part[2] << 16 | part[3]);
            return true;
        }
        at = next;
    }
    return false;
}

} // namespace

bool FindFileVersion(std::string_view bytes, uint32_t &mostSignificant, uint32_t &leastSignificant)
{
    // 52 bytes is the size of a 32-bit ELF header. Byte 4 is the class (1 for 32-bit, 2 for
    // 64-bit) and byte 5 the data encoding (1 for little-endian, 2 for big-endian).
    if (bytes.size() < 52 || bytes.substr(0, 4) != ElfMagic)
        return false;
    const unsigned char elfClass = static_cast<unsigned char>(bytes[4]);
    const unsigned char encoding = static_cast<unsigned char>(bytes[5]);
    if ((elfClass != 1 && elfClass != 2) || (encoding != 1 && encoding != 2))
        return false;
    const bool wide = elfClass == 2;
    const ElfFields f(bytes, encoding == 2);
    const unsigned word = wide ? 8 : 4;

    uint64_t phoff, phentsize, phnum;
    // e_phoff sits at 28 or 32, e_phentsize at 42 or 54, and e_phnum at 44 or 56. An entry smaller
    // than the standard size is refused, because the fields read below would run past it.
    if (!f.Read(wide ? 32 : 28, word, phoff) || !f.Read(wide ? 54 : 42, 2, phentsize) ||
        !f.Read(wide ? 56 : 44, 2, phnum) || phentsize < (wide ? 56u : 32u))
        return false;
    for (uint64_t i = 0; i < phnum; ++i) {
        const uint64_t header = phoff + i * phentsize;
        uint64_t type, offset, size, alignment;
        // p_type is at 0. p_offset is at 4 or 8, p_filesz at 16 or 32, and p_align at 28 or 48;
        // the 64-bit layout puts p_flags at 4.
        if (!f.Read(header, 4, type) || !f.Read(header + (wide ? 8 : 4), word, offset) ||
            !f.Read(header + (wide ? 32 : 16), word, size) ||
            !f.Read(header + (wide ? 48 : 28), word, alignment))
            return false;
        if (type != NoteSegment || !f.Inside(offset, size))
            continue;
        // Note segments are aligned to 4 or 8 bytes; anything else is read as 4.
        if (VersionInNotes(f, offset, size, alignment == 8 ? 8 : 4, mostSignificant,
                           leastSignificant))
            return true;
    }
    return false;
}

bool ReadFileVersion(const std::filesystem::path &file, uint32_t &mostSignificant,
                     uint32_t &leastSignificant)
{
    // Mapped, not read: the notes sit near the start of a program of tens of megabytes,
    // and only the pages looked at are read from the disk.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {
    };
    bool found = false;
    // Only regular, non-empty files are mapped; a zero-length mapping would fail anyway.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        const auto size = static_cast<std::size_t>(info.st_size);
        void *mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped != MAP_FAILED) {
            found = FindFileVersion(std::string_view(static_cast<const char *>(mapped), size),
                                    mostSignificant, leastSignificant);
            ::munmap(mapped, size);
        }
    }
    ::close(fd);
    return found;
}
