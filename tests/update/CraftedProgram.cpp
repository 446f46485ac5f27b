/*
 * Builds small ELF executables in memory for the update tests, with optional notes carrying a
 * build stamp and a four-part version, and rewrites the stamp inside such bytes. Writer appends
 * integers of a given width in the file's byte order. Bytes lays out the ELF header, one note
 * program header and the notes, then pads the result to Size. PatchBuildStamp finds the stamp
 * note's marker and overwrites the four bytes that follow it.
 */
#include "update/CraftedProgram.h"

#include "updater/checks/ReadBuildStamp.h"

#include <algorithm>

namespace
{

class Writer
{
public:
    explicit Writer(bool bigEndian) : m_bigEndian(bigEndian) {}

    // Writes the low size bytes of value: Put(0x0102, 2) gives 02 01 in little-endian order and 01
    // 02 in big-endian order.
    void Put(uint64_t value, unsigned size)
    {
        for (unsigned i = 0; i < size; ++i) {
            const unsigned shift = 8 * (m_bigEndian ? size - 1 - i : i);
            m_bytes += static_cast<char>((value >> shift) & 0xFF);
        }
    }
    void Raw(std::string_view bytes) { m_bytes.append(bytes); }
    std::string &Bytes() { return m_bytes; }

private:
    bool m_bigEndian;
    std::string m_bytes;
};

// The note owner is 8 bytes, with both NULs counted.
constexpr std::string_view Owner("Stridon\0", 8);

} // namespace

std::size_t CraftedProgram::SignatureOffset() const
{
    // Notes start after the ELF header and one program header, followed by a 12-byte note header
    // and the owner: 120 + 12 + 8 = 140 for a wide file, 84 + 20 = 104 for a narrow one.
    const std::size_t notes = Wide ? 64 + 56 : 52 + 32;
    return notes + 12 + Owner.size();
}

std::string CraftedProgram::Bytes() const
{
    Writer notes(BigEndian);
    if (Stamp) {
        notes.Put(Owner.size(), 4);
        notes.Put(12, 4);
        notes.Put(2, 4);
        notes.Raw(Owner);
        // The stamp note's 12-byte description is this 8-byte marker followed by the stamp.
        notes.Raw(std::string_view("PE\0\0\0\0\0\0", 8));
        // The stamp is read as a little-endian word whatever the file's byte order.
        Writer stamp(false);
        stamp.Put(*Stamp, 4);
        notes.Raw(stamp.Bytes());
    }
    if (Version) {
        notes.Put(Owner.size(), 4);
        notes.Put(8, 4);
        notes.Put(1, 4);
        notes.Raw(Owner);
        for (uint16_t part : *Version)
            notes.Put(part, 2);
    }

    Writer file(BigEndian);
    const unsigned word = Wide ? 8 : 4;
    const uint64_t headerSize = Wide ? 64 : 52, phentsize = Wide ? 56 : 32;
    // The program header sits right after the ELF header, and the notes right after that single
    // program header.
    const uint64_t notesAt = headerSize + phentsize;
    file.Raw("\x7F"
             "ELF");
    file.Put(Wide ? 2 : 1, 1);
    file.Put(BigEndian ? 2 : 1, 1);
    file.Put(1, 1);
    file.Raw(std::string(9, '\0'));
    file.Put(2, 2);  // an executable
    file.Put(62, 2); // x86-64
    file.Put(1, 4);
    file.Put(0x401000, word); // entry
    file.Put(headerSize, word);
    file.Put(0, word); // no section headers
    file.Put(0, 4);
    file.Put(headerSize, 2);
    file.Put(phentsize, 2);
    file.Put(1, 2);
    file.Put(Wide ? 64 : 40, 2);
    file.Put(0, 2);
    file.Put(0, 2);
    // The note program header.
    const uint64_t notesSize = notes.Bytes().size();
    file.Put(4, 4);
    // In 64-bit program headers the flags follow the type; in 32-bit ones they come after the two
    // sizes.
    if (Wide)
        file.Put(4, 4); // flags
    file.Put(notesAt, word);
    file.Put(notesAt, word);
    file.Put(notesAt, word);
    file.Put(notesSize, word);
    file.Put(notesSize, word);
    if (!Wide)
        file.Put(4, 4); // flags
    file.Put(4, word);
    file.Raw(notes.Bytes());
    std::string bytes = file.Bytes();
    // Files shorter than Size are padded with Filler; longer ones are left as they are.
    if (bytes.size() < Size)
        bytes.append(Size - bytes.size(), Filler);
    return bytes;
}

bool PatchBuildStamp(std::string &program, uint32_t stamp)
{
    const std::size_t end = std::min(program.size(), BuildStampWindow);
    // Only positions that are multiples of 4 are tried, as the markers at 140 and 104 are, and the
    // 12 bytes from the marker must fit inside the window; the first match gets the stamp written
    // little-endian at marker + 8.
    for (std::size_t at = 0; at + 12 <= end; at += 4) {
        if (program.compare(at, 4, std::string_view("PE\0\0", 4)) != 0)
            continue;
        for (std::size_t i = 0; i < 4; ++i)
            program[at + 8 + i] = static_cast<char>((stamp >> (8 * i)) & 0xFF);
        return true;
    }
    return false;
}
