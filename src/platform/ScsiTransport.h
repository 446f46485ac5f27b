#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

// A 512-byte buffer exchanged with the device: command block, status answer, data page
// or data record.
using DeviceBlock = std::array<uint8_t, 512>;

// The 16 bytes of a SCSI command descriptor block; bytes not set are 0.
using ScsiCdb = std::array<uint8_t, 16>;

// Direction of the data phase, numbered as the pass-through interface numbers them.
enum class ScsiDirection : uint8_t { DataOut = 0, DataIn = 1, Unspecified = 2 };

// Handle value that stands for "no device open".
inline constexpr int InvalidDeviceHandle = -1;

// Result of a pass-through whose handle could not be opened.
inline constexpr int TransportOpenFailed = -1;

// SCSI status bytes as the device reports them (result = 0 minus the status).
inline constexpr uint8_t ScsiStatusGood = 0x00;
inline constexpr uint8_t ScsiStatusCheckCondition = 0x02;
inline constexpr uint8_t ScsiStatusBusy = 0x08;

// Vendor commands all use this operation code; byte 1 of the CDB is the sub-code.
inline constexpr uint8_t VendorOperationCode = 0xFE;
inline constexpr uint8_t InquiryOperationCode = 0x12;
enum VendorSubCode : uint8_t {
    SubReadStatus = 0x00,
    SubWriteBlock = 0x01,
    SubReadPage = 0x02,
    SubEndTransfer = 0x03,
    SubReadRecord = 0x04,
};

// Data lengths and time-outs (seconds) of the commands.
inline constexpr uint32_t InquiryDataLength = 44;
inline constexpr uint8_t InquiryAllocationLength = 36;
inline constexpr uint32_t StatusDataLength = 256;
inline constexpr uint32_t WriteBlockDataLength = 256;
inline constexpr uint32_t PageDataLength = 512;
inline constexpr uint32_t RecordDataLength = 512;
inline constexpr uint32_t CommandTimeoutSeconds = 3;
inline constexpr uint32_t RecordTimeoutSeconds = 10;

// Sense area requested with every command; its content is never read.
inline constexpr uint32_t SenseAreaLength = 32;

// The fixed 32-bit value the firmware shares with the program: the status read after a
// collection sends the tick count combined with it by exclusive-or as its challenge.
inline constexpr uint32_t StatusChallengeKey = 0x5CA1AB1Eu;

// One command as it goes to the device: the counterpart of the pass-through structure.
// The transport fills it; an implementation carries it to the device and stores the
// device's SCSI status and how much of the data did not arrive.
struct PassThroughRequest {
    ScsiCdb Cdb{};
    uint8_t CdbLength = 16;
    ScsiDirection Direction = ScsiDirection::Unspecified;
    uint32_t DataTransferLength = 0;
    uint32_t TimeOutValue = 0; // seconds
    uint8_t *DataBuffer = nullptr;
    uint32_t SenseInfoLength = SenseAreaLength;
    uint8_t ScsiStatus = 0; // out
    uint32_t Residual = 0;  // out: bytes of the data phase that did not arrive
};

// Volume access and the device's command set. One instance is in use program-wide
// (Current/Install): the Linux pass-through or the device simulator; tests install
// their own. Every operation is synchronous.
//
// Result codes of every pass-through and of the command operations:
//   -1               the handle could not be opened (TransportOpenFailed)
//   positive         the system error of the pass-through call (errno)
//   0 minus status   the device answered: 0 GOOD, -2 CHECK CONDITION, ...
// Callers judge an answer by its content; each read clears its buffer first, so a
// failed read leaves zeros, which no caller takes for a valid answer. A page or record
// must arrive whole: one the device answers short, though with GOOD status, is EIO and
// leaves zeros too, since its missing end would otherwise read as the end of the data.
class ScsiTransport
{
public:
    virtual ~ScsiTransport() = default;

    // The volume of a drive letter, or a disk reached by its path; the handle or
    // InvalidDeviceHandle.
    virtual int OpenVolume(char driveLetter) = 0;
    virtual int OpenDevicePath(const std::string &path) = 0;
    virtual void CloseHandle(int handle) = 0;

    // The three pass-through forms: by drive letter and by path they open, send and
    // close; by handle they use an open handle and keep it open. A data length of 0
    // always goes out with the unspecified direction and no buffer.
    int PassThrough(char driveLetter, const ScsiCdb &cdb, ScsiDirection direction, uint8_t *buffer,
                    uint32_t length, uint32_t timeoutSeconds);
    int PassThrough(const std::string &path, const ScsiCdb &cdb, ScsiDirection direction,
                    uint8_t *buffer, uint32_t length, uint32_t timeoutSeconds);
    int PassThrough(int handle, const ScsiCdb &cdb, ScsiDirection direction, uint8_t *buffer,
                    uint32_t length, uint32_t timeoutSeconds);

    // INQUIRY into the caller's buffer (44 bytes of it are cleared and offered; a
    // smaller buffer gets what fits).
    int Inquiry(char driveLetter, std::span<uint8_t> buffer);
    int Inquiry(const std::string &path, std::span<uint8_t> buffer);
    // The status answer: 256 bytes into the cleared 512-byte buffer.
    int ReadStatus(int handle, DeviceBlock &buffer, uint32_t challenge);
    // Sends bytes 0..255 of the command block.
    int WriteBlock(int handle, const DeviceBlock &block);
    // Data page by number (only its low 8 bits reach the device); EIO when it came short.
    int ReadPage(int handle, int pageNumber, DeviceBlock &buffer);
    int EndTransfer(int handle);
    // The next data record; EIO when it came short.
    int ReadRecord(int handle, DeviceBlock &buffer);
    // Up to 3 attempts, 200 ms apart after each failure; 0 or the last error.
    int UnlockVolume(int handle);

    // The transport in use; never null (without an installed one, nothing opens).
    static ScsiTransport &Current();
    // Replaces the transport in use; nullptr restores the one that finds no device.
    static void Install(ScsiTransport *transport);
    // The installed transport, or nullptr.
    static ScsiTransport *Installed();

protected:
    // Carries one request on an open handle. Returns 0 when the device answered (its
    // status in request.ScsiStatus) or the positive system error.
    virtual int Execute(int handle, PassThroughRequest &request) = 0;
    // One unlock attempt: 0 or the positive system error.
    virtual int UnlockOnce(int handle);
    // Waits between unlock attempts.
    virtual void Pause(uint32_t milliseconds);

private:
    int Send(int handle, const ScsiCdb &cdb, ScsiDirection direction, uint8_t *buffer,
             uint32_t length, uint32_t timeoutSeconds, uint32_t *residual = nullptr);
    // Reads a page or record that must arrive whole.
    int ReadWhole(int handle, const ScsiCdb &cdb, DeviceBlock &buffer, uint32_t timeoutSeconds);
    // Sends on a handle just opened and closes it again.
    int SendOnce(int handle, const ScsiCdb &cdb, ScsiDirection direction, uint8_t *buffer,
                 uint32_t length, uint32_t timeoutSeconds);
};

// Builds the CDBs of the command set (also used by the simulator's tests).
ScsiCdb InquiryCdb();
ScsiCdb ReadStatusCdb(uint32_t challenge, uint32_t tickCount);
ScsiCdb VendorCdb(VendorSubCode subCode);
ScsiCdb ReadPageCdb(int pageNumber);

// What a result code of the transport means, for a report: "done", "the device could not
// be opened", the system's text of an error number, or the device's SCSI status.
std::string TransportResultText(int result);
