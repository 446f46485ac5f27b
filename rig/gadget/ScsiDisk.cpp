/*
 * Serves SCSI commands for a disk whose blocks live in an image file and whose INQUIRY and vendor
 * commands go to firmware through ScsiTransport::PassThrough. Execute dispatches on the operation
 * code. Block reads and writes use pread and pwrite at lba × 512, and capacity comes from the
 * image size. Every command except REQUEST SENSE first clears m_sense, and failures set it through
 * Fail, so REQUEST SENSE reports the outcome of the command just before it and then clears it.
 * Replies carry a status and data that may be shorter than the host asked; the transport side pads
 * and counts the residue.
 */
#include "gadget/ScsiDisk.h"

#include <algorithm>
#include <unistd.h>

namespace
{

// Sense keys and additional sense codes used here.
constexpr uint8_t SenseNotReady = 0x02;
constexpr uint8_t SenseMediumError = 0x03;
constexpr uint8_t SenseIllegalRequest = 0x05;
constexpr uint8_t CodeUnrecoveredRead = 0x11;
constexpr uint8_t CodeWriteError = 0x0C;
constexpr uint8_t CodeInvalidOperation = 0x20;
constexpr uint8_t CodeOutOfRange = 0x21;
constexpr uint8_t CodeInvalidField = 0x24;
constexpr uint8_t CodeNoMedium = 0x3A;

// Big-endian pair: bytes 0x01 0x02 give 0x0102 = 258. The caller ensures at + 1 lies inside the
// span.
uint32_t Big16(std::span<const uint8_t> b, size_t at)
{
    return static_cast<uint32_t>(b[at] << 8 | b[at + 1]);
}

uint32_t Big32(std::span<const uint8_t> b, size_t at)
{
    return static_cast<uint32_t>(b[at]) << 24 | static_cast<uint32_t>(b[at + 1]) << 16 |
           static_cast<uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

void PutBig32(std::vector<uint8_t> &out, size_t at, uint32_t value)
{
    out[at] = static_cast<uint8_t>(value >> 24);
    out[at + 1] = static_cast<uint8_t>(value >> 16);
    out[at + 2] = static_cast<uint8_t>(value >> 8);
    out[at + 3] = static_cast<uint8_t>(value);
}

ScsiReply Good(std::vector<uint8_t> data = {})
{
    return ScsiReply{ScsiStatusGood, std::move(data)};
}

// Cuts data to the host's allocation length and never pads: an 18-byte sense with allocation 8
// gives 8 bytes, and allocation 0 gives none.
ScsiReply Truncated(std::vector<uint8_t> data, uint32_t allocation)
{
    if (data.size() > allocation)
        data.resize(allocation);
    return Good(std::move(data));
}

} // namespace

// The block count rounds down, e.g. 1,000,000 bytes give 1953 blocks; trailing bytes are never
// addressed.
ScsiDisk::ScsiDisk(int imageFd, uint64_t imageBytes, ScsiTransport &firmware, int firmwareHandle)
    : m_imageFd(imageFd), m_blocks(imageBytes / BlockSize), m_firmware(firmware),
      m_firmwareHandle(firmwareHandle)
{
}

ScsiReply ScsiDisk::Fail(uint8_t key, uint8_t code, uint8_t qualifier)
{
    m_sense = ScsiSense{key, code, qualifier};
    return ScsiReply{ScsiStatusCheckCondition, {}};
}

ScsiReply ScsiDisk::Execute(std::span<const uint8_t> cdb, uint32_t hostLength, bool hostDataIn,
                            std::span<const uint8_t> dataOut)
{
    if (cdb.empty())
        return Fail(SenseIllegalRequest, CodeInvalidOperation);
    // Handled before the sense is cleared, so it can still report the previous command's failure.
    if (cdb[0] == 0x03)
        return RequestSense(cdb); // reports the sense of the command before
    m_sense = ScsiSense();
    // Checks the CDB is long enough before a handler reads fixed offsets from it.
    const auto need = [&](size_t length) { return cdb.size() >= length; };
    switch (cdb[0]) {
    case 0x00: // TEST UNIT READY
    case 0x1E: // PREVENT ALLOW MEDIUM REMOVAL
    case 0x1B: // START STOP UNIT
    case 0x2F: // VERIFY(10)
        return Good();
    case 0x35: // SYNCHRONIZE CACHE(10)
        return ::fdatasync(m_imageFd) == 0 ? Good() : Fail(SenseMediumError, CodeWriteError);
    case 0x12:
        return need(6) ? Inquiry(cdb) : Fail(SenseIllegalRequest, CodeInvalidField);
    case 0x1A:
        return need(6) ? ModeSense(cdb, false) : Fail(SenseIllegalRequest, CodeInvalidField);
    case 0x5A:
        return need(10) ? ModeSense(cdb, true) : Fail(SenseIllegalRequest, CodeInvalidField);
    case 0x25:
        return ReadCapacity();
    case 0x08: // READ(6): 21-bit address, 0 blocks meaning 256
    case 0x0A: // WRITE(6)
    {
        if (!need(6))
            return Fail(SenseIllegalRequest, CodeInvalidField);
        // Example: cdb[1]=0x21, cdb[2]=0x00, cdb[3]=0x10 give lba (0x01 << 16) | 0x0010 = 65552;
        // cdb[4]=0 gives 256 blocks.
        const uint64_t lba = static_cast<uint64_t>(cdb[1] & 0x1F) << 16 | Big16(cdb, 2);
        const uint32_t blocks = cdb[4] == 0 ? 256 : cdb[4];
        return cdb[0] == 0x08 ? Read(lba, blocks) : Write(lba, blocks, dataOut);
    }
    case 0x28: // READ(10)
    case 0x2A: // WRITE(10)
    {
        if (!need(10))
            return Fail(SenseIllegalRequest, CodeInvalidField);
        const uint64_t lba = Big32(cdb, 2);
        // A count of 0 here means no blocks: Read then returns empty data and Write writes
        // nothing.
        const uint32_t blocks = Big16(cdb, 7);
        return cdb[0] == 0x28 ? Read(lba, blocks) : Write(lba, blocks, dataOut);
    }
    case VendorOperationCode:
        // The host's data-phase length and direction are passed through because the firmware
        // commands define their own data.
        return Vendor(cdb, hostLength, hostDataIn, dataOut);
    default:
        return Fail(SenseIllegalRequest, CodeInvalidOperation);
    }
}

ScsiReply ScsiDisk::Inquiry(std::span<const uint8_t> cdb)
{
    // Bit 0 of byte 1 asks for a vital product data page, and none are served.
    if (cdb[1] & 0x01) // vital product data pages: none
        return Fail(SenseIllegalRequest, CodeInvalidField);
    // The firmware gets a copy with byte 3 zeroed and byte 4 capped at 255. The buffer is at least
    // InquiryAllocationLength, so a host allocation of 256 sends 255 to the firmware into a
    // 256-byte or larger buffer.
    const uint32_t allocation = Big16(cdb, 3);
    std::vector<uint8_t> answer(std::max<uint32_t>(allocation, InquiryAllocationLength));
    ScsiCdb command{};
    std::copy_n(cdb.begin(), std::min<size_t>(cdb.size(), command.size()), command.begin());
    command[3] = 0;
    command[4] = static_cast<uint8_t>(std::min<uint32_t>(allocation, 255));
    const int result =
        m_firmware.PassThrough(m_firmwareHandle, command, ScsiDirection::DataIn, answer.data(),
                               static_cast<uint32_t>(answer.size()), CommandTimeoutSeconds);
    if (result != 0)
        return Fail(SenseNotReady, CodeNoMedium);
    // Byte 4 is the additional length after the 5-byte start: 31 there gives 36 bytes, never more
    // than the buffer.
    answer.resize(std::min<uint32_t>(answer[4] + 5u, static_cast<uint32_t>(answer.size())));
    return Truncated(std::move(answer), allocation);
}

ScsiReply ScsiDisk::RequestSense(std::span<const uint8_t> cdb)
{
    std::vector<uint8_t> sense(18);
    sense[0] = 0x70; // current error, fixed format
    sense[2] = m_sense.Key;
    sense[7] = 10; // additional length
    sense[12] = m_sense.Code;
    sense[13] = m_sense.Qualifier;
    m_sense = ScsiSense();
    // The allocation comes from byte 4, or 0 for a shorter CDB, which returns no bytes.
    return Truncated(std::move(sense), cdb.size() > 4 ? cdb[4] : 0);
}

ScsiReply ScsiDisk::ModeSense(std::span<const uint8_t> cdb, bool ten)
{
    // A header only: no block descriptor, no pages, not write-protected. The kernel
    // then takes the cache for write-through.
    std::vector<uint8_t> header(ten ? 8 : 4);
    // The mode data length counts bytes after itself: 8 - 2 = 6 for the ten-byte form, 4 - 1 = 3
    // for the six-byte form.
    if (ten)
        header[1] = 6; // mode data length
    else
        header[0] = 3;
    return Truncated(std::move(header), ten ? Big16(cdb, 7) : cdb[4]);
}

ScsiReply ScsiDisk::ReadCapacity()
{
    // An image smaller than one block is reported as no medium.
    if (m_blocks == 0)
        return Fail(SenseNotReady, CodeNoMedium);
    std::vector<uint8_t> answer(8);
    // The answer holds the last LBA, not the count: 1953 blocks report 1952.
    PutBig32(answer, 0, static_cast<uint32_t>(m_blocks - 1));
    PutBig32(answer, 4, BlockSize);
    return Good(std::move(answer));
}

ScsiReply ScsiDisk::Read(uint64_t lba, uint32_t blocks)
{
    // 64-bit arithmetic keeps the sum from wrapping. With 1000 blocks, lba 999 with 1 block
    // passes, while lba 999 with 2 blocks fails.
    if (lba + blocks > m_blocks)
        return Fail(SenseIllegalRequest, CodeOutOfRange);
    std::vector<uint8_t> data(static_cast<size_t>(blocks) * BlockSize);
    const ssize_t got =
        ::pread(m_imageFd, data.data(), data.size(), static_cast<off_t>(lba * BlockSize));
    if (got != static_cast<ssize_t>(data.size()))
        return Fail(SenseMediumError, CodeUnrecoveredRead);
    return Good(std::move(data));
}

ScsiReply ScsiDisk::Write(uint64_t lba, uint32_t blocks, std::span<const uint8_t> data)
{
    if (lba + blocks > m_blocks)
        return Fail(SenseIllegalRequest, CodeOutOfRange);
    const size_t bytes = static_cast<size_t>(blocks) * BlockSize;
    // Fewer host bytes than the blocks need is refused; extra bytes are ignored.
    if (data.size() < bytes)
        return Fail(SenseIllegalRequest, CodeInvalidField);
    const ssize_t put =
        ::pwrite(m_imageFd, data.data(), bytes, static_cast<off_t>(lba * BlockSize));
    if (put != static_cast<ssize_t>(bytes))
        return Fail(SenseMediumError, CodeWriteError);
    return Good();
}

ScsiReply ScsiDisk::Vendor(std::span<const uint8_t> cdb, uint32_t hostLength, bool hostDataIn,
                           std::span<const uint8_t> dataOut)
{
    ScsiCdb command{};
    std::copy_n(cdb.begin(), std::min<size_t>(cdb.size(), command.size()), command.begin());
    ScsiDirection direction = ScsiDirection::Unspecified;
    std::vector<uint8_t> buffer(hostLength);
    // A zero length gives Unspecified and a null buffer. For data-out, up to hostLength bytes of
    // what the host sent are copied and the rest stays zero.
    if (hostLength != 0 && hostDataIn) {
        direction = ScsiDirection::DataIn;
    } else if (hostLength != 0) {
        direction = ScsiDirection::DataOut;
        std::copy_n(dataOut.begin(), std::min<size_t>(dataOut.size(), hostLength), buffer.begin());
    }
    const uint32_t timeout =
        command[1] == SubReadRecord ? RecordTimeoutSeconds : CommandTimeoutSeconds;
    const int result =
        m_firmware.PassThrough(m_firmwareHandle, command, direction,
                               buffer.empty() ? nullptr : buffer.data(), hostLength, timeout);
    // A positive result means the transport failed. A negative one is negated into the SCSI status
    // returned, with illegal-request sense left for REQUEST SENSE.
    if (result > 0) // the firmware is gone or did not answer
        return Fail(SenseNotReady, CodeNoMedium);
    if (result < 0) {
        m_sense = ScsiSense{SenseIllegalRequest, CodeInvalidField, 0};
        return ScsiReply{static_cast<uint8_t>(-result), {}};
    }
    // Only a data-in command returns the buffer to the host.
    if (direction != ScsiDirection::DataIn)
        buffer.clear();
    return Good(std::move(buffer));
}

// Vendor commands are named by their sub-code in byte 1. Unknown operation codes print as two hex
// digits, e.g. 0xC5 gives "operation 0xC5".
std::string ScsiCommandName(std::span<const uint8_t> cdb)
{
    if (cdb.empty())
        return "(empty)";
    if (cdb[0] == VendorOperationCode && cdb.size() > 1) {
        switch (cdb[1]) {
        case SubReadStatus:
            return "Q7 ReadStatus";
        case SubWriteBlock:
            return "Q7 WriteBlock";
        case SubReadPage:
            return "Q7 ReadPage " + std::to_string(cdb.size() > 4 ? cdb[4] : 0);
        case SubEndTransfer:
            return "Q7 EndTransfer";
        case SubReadRecord:
            return "Q7 ReadRecord";
        default:
            return "Q7 sub-code " + std::to_string(cdb[1]);
        }
    }
    switch (cdb[0]) {
    case 0x00:
        return "TEST UNIT READY";
    case 0x03:
        return "REQUEST SENSE";
    case 0x08:
        return "READ(6)";
    case 0x0A:
        return "WRITE(6)";
    case 0x12:
        return "INQUIRY";
    case 0x1A:
        return "MODE SENSE(6)";
    case 0x1B:
        return "START STOP UNIT";
    case 0x1E:
        return "PREVENT ALLOW MEDIUM REMOVAL";
    case 0x25:
        return "READ CAPACITY(10)";
    case 0x28:
        return "READ(10)";
    case 0x2A:
        return "WRITE(10)";
    case 0x2F:
        return "VERIFY(10)";
    case 0x35:
        return "SYNCHRONIZE CACHE(10)";
    case 0x5A:
        return "MODE SENSE(10)";
    default: {
        static const char hex[] = "0123456789ABCDEF";
        return std::string("operation 0x") + hex[cdb[0] >> 4] + hex[cdb[0] & 15];
    }
    }
}
