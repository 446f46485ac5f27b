/*
 * Builds the command blocks of the vendor command set and funnels every command through Send,
 * which fills a PassThroughRequest, hands it to the subclass's Execute and folds the outcome into
 * one int result. The letter and path forms open a handle, send and close it; the command helpers
 * clear buffers and choose lengths and time-outs. One current pointer, defaulting to a transport
 * that opens nothing, selects the program-wide instance.
 */
#include "platform/ScsiTransport.h"

#include "platform/Clock.h"
#include "platform/StepWatch.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace
{

// What the program talks to before a platform is installed: no volume opens.
class NoDeviceTransport : public ScsiTransport
{
public:
    // With every open failing, the letter and path forms return TransportOpenFailed; a handle form
    // reaches Execute and gets EBADF.
    int OpenVolume(char) override { return InvalidDeviceHandle; }
    int OpenDevicePath(const std::string &) override { return InvalidDeviceHandle; }
    void CloseHandle(int) override {}

protected:
    int Execute(int, PassThroughRequest &) override { return EBADF; }
    int UnlockOnce(int) override { return EBADF; }
    void Pause(uint32_t) override {}
};

NoDeviceTransport noDevice;
ScsiTransport *current = &noDevice;

// Bytes go low first: 0x11223344 written at 2 sets cdb[2] to cdb[5] to 44 33 22 11.
void PutLittleEndian32(ScsiCdb &cdb, std::size_t at, uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i)
        cdb[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

} // namespace

ScsiCdb InquiryCdb()
{
    ScsiCdb cdb{};
    cdb[0] = InquiryOperationCode;
    // Byte 4 is the INQUIRY allocation length.
    cdb[4] = InquiryAllocationLength;
    return cdb;
}

ScsiCdb ReadStatusCdb(uint32_t challenge, uint32_t tickCount)
{
    ScsiCdb cdb = VendorCdb(SubReadStatus);
    // Challenge in bytes 2 to 5, tick count in bytes 6 to 9.
    PutLittleEndian32(cdb, 2, challenge);
    PutLittleEndian32(cdb, 6, tickCount);
    return cdb;
}

ScsiCdb VendorCdb(VendorSubCode subCode)
{
    ScsiCdb cdb{};
    cdb[0] = VendorOperationCode;
    cdb[1] = subCode;
    return cdb;
}

ScsiCdb ReadPageCdb(int pageNumber)
{
    ScsiCdb cdb = VendorCdb(SubReadPage);
    // Page 300 goes out as 300 & 0xFF = 44.
    cdb[4] = static_cast<uint8_t>(pageNumber & 0xFF);
    return cdb;
}

int ScsiTransport::Send(int handle, const ScsiCdb &cdb, ScsiDirection direction, uint8_t *buffer,
                        uint32_t length, uint32_t timeoutSeconds, uint32_t *residual)
{
    PassThroughRequest request;
    request.Cdb = cdb;
    request.CdbLength = 16;
    request.DataTransferLength = length;
    request.TimeOutValue = timeoutSeconds;
    // A null buffer is treated like zero length, whatever direction was asked.
    if (length == 0 || buffer == nullptr) {
        request.Direction = ScsiDirection::Unspecified;
        request.DataTransferLength = 0;
        request.DataBuffer = nullptr;
    } else {
        request.Direction = direction;
        request.DataBuffer = buffer;
    }
    request.SenseInfoLength = SenseAreaLength;
    request.ScsiStatus = 0;
    char what[48];
    // Labels the step with the operation code and byte 1, e.g. "device command FE 02" for a page
    // read.
    std::snprintf(what, sizeof what, "device command %02X %02X", cdb[0], cdb[1]);
    StepWatch::Step(what);
    const int error = Execute(handle, request);
    // A system error goes back as it is, and residual is left unwritten.
    if (error != 0)
        return error;
    if (residual)
        *residual = request.Residual;
    // The status goes back negated: GOOD gives 0, CHECK CONDITION -2, BUSY -8.
    return 0 - static_cast<int>(request.ScsiStatus);
}

int ScsiTransport::ReadWhole(int handle, const ScsiCdb &cdb, DeviceBlock &buffer,
                             uint32_t timeoutSeconds)
{
    buffer.fill(0);
    uint32_t residual = 0;
    const int result = Send(handle, cdb, ScsiDirection::DataIn, buffer.data(),
                            static_cast<uint32_t>(buffer.size()), timeoutSeconds, &residual);
    // A GOOD answer with any residual is short: the buffer is cleared again and EIO returned.
    if (result != 0 || residual == 0)
        return result;
    buffer.fill(0);
    return EIO;
}

int ScsiTransport::SendOnce(int handle, const ScsiCdb &cdb, ScsiDirection direction,
                            uint8_t *buffer, uint32_t length, uint32_t timeoutSeconds)
{
    // An open that failed is reported without sending, and no close is attempted.
    if (handle == InvalidDeviceHandle)
        return TransportOpenFailed;
    const int result = Send(handle, cdb, direction, buffer, length, timeoutSeconds);
    CloseHandle(handle);
    return result;
}

int ScsiTransport::PassThrough(char driveLetter, const ScsiCdb &cdb, ScsiDirection direction,
                               uint8_t *buffer, uint32_t length, uint32_t timeoutSeconds)
{
    return SendOnce(OpenVolume(driveLetter), cdb, direction, buffer, length, timeoutSeconds);
}

int ScsiTransport::PassThrough(const std::string &path, const ScsiCdb &cdb, ScsiDirection direction,
                               uint8_t *buffer, uint32_t length, uint32_t timeoutSeconds)
{
    return SendOnce(OpenDevicePath(path), cdb, direction, buffer, length, timeoutSeconds);
}

int ScsiTransport::PassThrough(int handle, const ScsiCdb &cdb, ScsiDirection direction,
                               uint8_t *buffer, uint32_t length, uint32_t timeoutSeconds)
{
    return Send(handle, cdb, direction, buffer, length, timeoutSeconds);
}

int ScsiTransport::Inquiry(char driveLetter, std::span<uint8_t> buffer)
{
    // A 20-byte buffer gets 20 bytes cleared and offered; a 100-byte one gets 44.
    const auto length =
        static_cast<uint32_t>(std::min<std::size_t>(buffer.size(), InquiryDataLength));
    std::fill_n(buffer.data(), length, uint8_t{0});
    return PassThrough(driveLetter, InquiryCdb(), ScsiDirection::DataIn, buffer.data(), length,
                       CommandTimeoutSeconds);
}

int ScsiTransport::Inquiry(const std::string &path, std::span<uint8_t> buffer)
{
    const auto length =
        static_cast<uint32_t>(std::min<std::size_t>(buffer.size(), InquiryDataLength));
    std::fill_n(buffer.data(), length, uint8_t{0});
    return PassThrough(path, InquiryCdb(), ScsiDirection::DataIn, buffer.data(), length,
                       CommandTimeoutSeconds);
}

int ScsiTransport::ReadStatus(int handle, DeviceBlock &buffer, uint32_t challenge)
{
    buffer.fill(0);
    // The tick count comes from the installed clock at the moment of the read.
    const ScsiCdb cdb = ReadStatusCdb(challenge, Clock::Current().TickCount());
    // Only 256 bytes are requested, so bytes 256 to 511 stay zero; a short status answer is not
    // checked here.
    return PassThrough(handle, cdb, ScsiDirection::DataIn, buffer.data(), StatusDataLength,
                       CommandTimeoutSeconds);
}

int ScsiTransport::WriteBlock(int handle, const DeviceBlock &block)
{
    // Only the first half goes out; a copy keeps the caller's block untouched even by a
    // pass-through that writes back into its buffer.
    std::array<uint8_t, WriteBlockDataLength> firstHalf{};
    std::memcpy(firstHalf.data(), block.data(), firstHalf.size());
    return PassThrough(handle, VendorCdb(SubWriteBlock), ScsiDirection::DataOut, firstHalf.data(),
                       WriteBlockDataLength, CommandTimeoutSeconds);
}

int ScsiTransport::ReadPage(int handle, int pageNumber, DeviceBlock &buffer)
{
    // The assertion ties the page length to the block size, so ReadWhole's whole-block transfer is
    // exactly one page.
    static_assert(PageDataLength == std::tuple_size_v<DeviceBlock>);
    return ReadWhole(handle, ReadPageCdb(pageNumber), buffer, CommandTimeoutSeconds);
}

int ScsiTransport::EndTransfer(int handle)
{
    return PassThrough(handle, VendorCdb(SubEndTransfer), ScsiDirection::Unspecified, nullptr, 0,
                       CommandTimeoutSeconds);
}

int ScsiTransport::ReadRecord(int handle, DeviceBlock &buffer)
{
    static_assert(RecordDataLength == std::tuple_size_v<DeviceBlock>);
    return ReadWhole(handle, VendorCdb(SubReadRecord), buffer, RecordTimeoutSeconds);
}

int ScsiTransport::UnlockVolume(int handle)
{
    int error = 0;
    // The pause also follows the third failure: three failures spend 600 ms pausing before the
    // last error is returned.
    for (int attempt = 0; attempt < 3; ++attempt) {
        error = UnlockOnce(handle);
        if (error == 0)
            return 0;
        Pause(200);
    }
    return error;
}

// The default unlock succeeds at once, so a transport with no unlock step needs no override.
int ScsiTransport::UnlockOnce(int)
{
    return 0;
}

void ScsiTransport::Pause(uint32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

ScsiTransport &ScsiTransport::Current()
{
    return *current;
}

void ScsiTransport::Install(ScsiTransport *transport)
{
    // nullptr puts back the no-device transport, so Current never yields null.
    current = transport ? transport : &noDevice;
}

ScsiTransport *ScsiTransport::Installed()
{
    // The no-device transport is reported as nullptr, since nothing was installed.
    return current == &noDevice ? nullptr : current;
}

std::string TransportResultText(int result)
{
    // -1 is tested before the status branch, so it reads as an open failure; positive numbers get
    // the system's text and other negatives the status, e.g. -2 gives "the device answered with
    // SCSI status 2 (CHECK CONDITION)".
    if (result == 0)
        return "done";
    if (result == TransportOpenFailed)
        return "the device could not be opened";
    if (result > 0)
        return std::generic_category().message(result);
    const int status = -result;
    std::string text = "the device answered with SCSI status " + std::to_string(status);
    if (status == ScsiStatusCheckCondition)
        text += " (CHECK CONDITION)";
    else if (status == ScsiStatusBusy)
        text += " (BUSY)";
    return text;
}
