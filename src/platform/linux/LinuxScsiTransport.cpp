/*
 * Runs SCSI commands through the Linux SG_IO ioctl. Execute builds a header that points at the
 * request's CDB, its buffer and a local sense area. It then makes the call through a replaceable
 * function and maps the host and driver status to an errno. Drive letters become device nodes
 * through a replaceable lookup, which by default is the installed Volumes. Opening falls back from
 * read-write to read-only on permission errors.
 */
#include "platform/linux/LinuxScsiTransport.h"

#include "platform/Volumes.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace
{

// Host adapter status codes of the SCSI midlayer.
constexpr unsigned HostNoConnect = 0x01;
constexpr unsigned HostBusBusy = 0x02;
constexpr unsigned HostTimeOut = 0x03;
constexpr unsigned HostBadTarget = 0x04;
// Driver status, low nibble; "sense" only says that sense data came with the status.
constexpr unsigned DriverTimeout = 0x06;
constexpr unsigned DriverSense = 0x08;

int SystemSgIo(int fd, sg_io_hdr_t &header)
{
    return ::ioctl(fd, SG_IO, &header);
}

} // namespace

sg_io_hdr_t BuildSgIoRequest(PassThroughRequest &request,
                             std::array<uint8_t, SenseAreaLength> &sense)
{
    sg_io_hdr_t header{};
    header.interface_id = 'S';
    // All 16 CDB bytes are sent, whatever the command's own length.
    header.cmd_len = 16;
    header.cmdp = request.Cdb.data();
    header.mx_sb_len = static_cast<unsigned char>(sense.size());
    header.sbp = sense.data();
    // TimeOutValue is in seconds: 30 becomes 30000 ms.
    header.timeout = request.TimeOutValue * 1000u;
    // No data moves when the length is zero, the buffer is null or the direction is unspecified.
    if (request.DataTransferLength == 0 || request.DataBuffer == nullptr ||
        request.Direction == ScsiDirection::Unspecified) {
        header.dxfer_direction = SG_DXFER_NONE;
        header.dxfer_len = 0;
        header.dxferp = nullptr;
    } else {
        header.dxfer_direction =
            request.Direction == ScsiDirection::DataOut ? SG_DXFER_TO_DEV : SG_DXFER_FROM_DEV;
        header.dxfer_len = request.DataTransferLength;
        header.dxferp = request.DataBuffer;
    }
    return header;
}

int SgIoResult(const sg_io_hdr_t &header, PassThroughRequest &request)
{
    // Host status is checked first, so an adapter failure wins over any device status. Codes not
    // listed give EIO.
    switch (header.host_status) {
    case 0:
        break;
    case HostTimeOut:
        return ETIMEDOUT;
    case HostNoConnect:
    case HostBadTarget:
        return ENODEV;
    case HostBusBusy:
        return EBUSY;
    default:
        return EIO;
    }
    // Only the low nibble is the driver code. With the sense code the device still counts as
    // answered, so a CHECK CONDITION reaches the caller through ScsiStatus.
    const unsigned driver = header.driver_status & 0x0F;
    if (driver == DriverTimeout)
        return ETIMEDOUT;
    if (driver != 0 && driver != DriverSense)
        return EIO;
    request.ScsiStatus = header.status;
    // resid is clamped to the transfer length, and a negative one becomes 0: resid 600 on a
    // 512-byte transfer gives 512.
    request.Residual =
        header.resid > 0 ? std::min(static_cast<uint32_t>(header.resid), header.dxfer_len) : 0;
    return 0;
}

LinuxScsiTransport::LinuxScsiTransport()
    : LinuxScsiTransport([](char letter) { return Volumes::Current().CommandPath(letter); },
                         SystemSgIo)
{
}

LinuxScsiTransport::LinuxScsiTransport(VolumeNode volumeNode, SgIoCall call)
    : m_volumeNode(std::move(volumeNode)), m_call(std::move(call))
{
}

int LinuxScsiTransport::OpenVolume(char driveLetter)
{
    // With no lookup function, or for a letter without a node, the result is InvalidDeviceHandle.
    const std::string node = m_volumeNode ? m_volumeNode(driveLetter) : std::string();
    if (node.empty())
        return InvalidDeviceHandle;
    return OpenDevicePath(node);
}

int LinuxScsiTransport::OpenDevicePath(const std::string &path)
{
    // Non-blocking, so a drive without medium does not hold the open. Read and write
    // access as the commands need it; a user with read access only can still identify
    // the device by INQUIRY.
    int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    return fd < 0 ? InvalidDeviceHandle : fd;
}

void LinuxScsiTransport::CloseHandle(int handle)
{
    // Negative handles are ignored.
    if (handle >= 0)
        ::close(handle);
}

int LinuxScsiTransport::Execute(int handle, PassThroughRequest &request)
{
    // The sense area lives only for this synchronous call; the header's sbp points into it.
    std::array<uint8_t, SenseAreaLength> sense{};
    sg_io_hdr_t header = BuildSgIoRequest(request, sense);
    if (m_call(handle, header) < 0)
        return errno != 0 ? errno : EIO;
    return SgIoResult(header, request);
}
