#pragma once

#include "platform/ScsiTransport.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// What a command gave back: its SCSI status and, for a command that reads, its data
// (possibly shorter than the host asked for).
struct ScsiReply {
    uint8_t Status = ScsiStatusGood;
    std::vector<uint8_t> Data;
};

// The sense a failed command leaves for the next REQUEST SENSE.
struct ScsiSense {
    uint8_t Key = 0;
    uint8_t Code = 0; // additional sense code
    uint8_t Qualifier = 0;
};

// A removable disk as a Q7 presents it over USB: the standard commands a kernel sends to
// a disk, served from an image file, and the Q7's own commands (operation code 0xFE),
// answered by the device firmware on an open handle. INQUIRY is the firmware's too, so
// the host sees the Q7's vendor text.
class ScsiDisk
{
public:
    // imageFd: the image, open for reading and writing; its size in bytes is a multiple
    // of 512. firmwareHandle: a handle the firmware opened for the device.
    ScsiDisk(int imageFd, uint64_t imageBytes, ScsiTransport &firmware, int firmwareHandle);

    // Runs one command. hostLength and hostDataIn are what the host announced for the
    // data phase; dataOut is what it sent for a command that writes.
    ScsiReply Execute(std::span<const uint8_t> cdb, uint32_t hostLength, bool hostDataIn,
                      std::span<const uint8_t> dataOut);

    const ScsiSense &Sense() const { return m_sense; }

    static constexpr uint32_t BlockSize = 512;

private:
    ScsiReply Fail(uint8_t key, uint8_t code, uint8_t qualifier = 0);
    ScsiReply Inquiry(std::span<const uint8_t> cdb);
    ScsiReply RequestSense(std::span<const uint8_t> cdb);
    ScsiReply ModeSense(std::span<const uint8_t> cdb, bool ten);
    ScsiReply ReadCapacity();
    ScsiReply Read(uint64_t lba, uint32_t blocks);
    ScsiReply Write(uint64_t lba, uint32_t blocks, std::span<const uint8_t> data);
    ScsiReply Vendor(std::span<const uint8_t> cdb, uint32_t hostLength, bool hostDataIn,
                     std::span<const uint8_t> dataOut);

    int m_imageFd;
    uint64_t m_blocks;
    ScsiTransport &m_firmware;
    int m_firmwareHandle;
    ScsiSense m_sense;
};

// The name of a command's operation code for the log ("READ(10)", "Q7 ReadPage").
std::string ScsiCommandName(std::span<const uint8_t> cdb);
