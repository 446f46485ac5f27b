#pragma once

#include <cstdint>
#include <string_view>

// The numbers of a program file read in the file's own byte order, each checked to lie
// inside the bytes: what the updater's program check and the version note reader share.
class ElfFields
{
public:
    ElfFields(std::string_view bytes, bool bigEndian) : m_bytes(bytes), m_bigEndian(bigEndian) {}

    // An unsigned number of `size` bytes at `offset`; false when it lies outside.
    bool Read(uint64_t offset, unsigned size, uint64_t &value) const
    {
        if (offset > m_bytes.size() || m_bytes.size() - offset < size)
            return false;
        value = 0;
        for (unsigned i = 0; i < size; ++i) {
            const unsigned index = m_bigEndian ? i : size - 1 - i;
            value = (value << 8) | static_cast<unsigned char>(m_bytes[offset + index]);
        }
        return true;
    }

    // True when [offset, offset + length) lies inside the bytes.
    bool Inside(uint64_t offset, uint64_t length) const
    {
        return offset <= m_bytes.size() && length <= m_bytes.size() - offset;
    }

    std::string_view Bytes() const { return m_bytes; }

private:
    std::string_view m_bytes;
    bool m_bigEndian;
};
