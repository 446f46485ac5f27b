/*
 * Decodes the host's 31-byte command block wrappers and builds the 13-byte status wrappers of the
 * Bulk-Only Transport. Their multi-byte fields are little-endian and go through Little32 and
 * PutLittle32. Parsing rejects a wrong size, a wrong signature or a bad command length.
 */
#include "gadget/BulkOnly.h"

#include <algorithm>

namespace
{

constexpr uint32_t CbwSignature = 0x43425355; // "USBC"
constexpr uint32_t CswSignature = 0x53425355; // "USBS"

uint32_t Little32(std::span<const uint8_t> b, size_t at)
{
    // Reads four bytes, least significant first. Callers keep at + 4 within the span, which the
    // exact-size check in ParseCommandBlockWrapper ensures.
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

void PutLittle32(uint8_t *out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(value >> (8 * i));
}

} // namespace

std::optional<CommandBlockWrapper> ParseCommandBlockWrapper(std::span<const uint8_t> bytes)
{
    if (bytes.size() != CommandBlockWrapperSize || Little32(bytes, 0) != CbwSignature)
        return std::nullopt;
    CommandBlockWrapper cbw;
    cbw.Tag = Little32(bytes, 4);
    cbw.DataLength = Little32(bytes, 8);
    // Only bit 7 of the flags byte counts; it is set for device-to-host transfers.
    cbw.DataIn = (bytes[12] & 0x80) != 0;
    cbw.Lun = bytes[13] & 0x0F;
    // The mask leaves 0 to 31, and the next check refuses 0 and 17 to 31.
    cbw.CdbLength = bytes[14] & 0x1F;
    if (cbw.CdbLength < 1 || cbw.CdbLength > 16)
        return std::nullopt;
    // The command starts at offset 15, and 15 + 16 = 31 fits the wrapper. Cdb bytes past CdbLength
    // stay zero.
    std::copy_n(bytes.begin() + 15, cbw.CdbLength, cbw.Cdb.begin());
    return cbw;
}

std::array<uint8_t, CommandStatusWrapperSize>
MakeCommandStatusWrapper(uint32_t tag, uint32_t residue, uint8_t status)
{
    // The wrapper starts zeroed, and the status byte at offset 12 is set last.
    std::array<uint8_t, CommandStatusWrapperSize> csw{};
    PutLittle32(csw.data(), CswSignature);
    PutLittle32(csw.data() + 4, tag);
    PutLittle32(csw.data() + 8, residue);
    csw[12] = status;
    return csw;
}
