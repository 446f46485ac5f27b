#pragma once

#include "platform/ScsiTransport.h"

#include <scsi/sg.h>

#include <array>
#include <functional>
#include <string>

// The SG_IO request for one command: the same 16-byte CDB, direction (none when no
// data moves), length and time-out (in milliseconds), with a 32-byte sense area.
sg_io_hdr_t BuildSgIoRequest(PassThroughRequest &request,
                             std::array<uint8_t, SenseAreaLength> &sense);

// The transport result of a completed SG_IO call: 0 with request.ScsiStatus and
// request.Residual set when the device answered; a positive errno when the host adapter
// or the driver reports a failure (ETIMEDOUT for a time-out, ENODEV when the device is
// gone, EIO otherwise).
int SgIoResult(const sg_io_hdr_t &header, PassThroughRequest &request);

// Commands through the Linux SCSI pass-through (SG_IO) on the node the drive list names
// for the disk. On its SCSI generic node opened read-write the kernel passes every
// command, the vendor ones included; opened read-only, or on the disk's block node, it
// passes only the standard commands it deems safe (INQUIRY among them) unless the caller
// holds CAP_SYS_RAWIO, which the program does not ask for.
class LinuxScsiTransport : public ScsiTransport
{
public:
    // The one system call, behind a seam so tests can see the request without hardware:
    // returns 0 or -1 with errno set, like ioctl(fd, SG_IO, &header).
    using SgIoCall = std::function<int(int fd, sg_io_hdr_t &header)>;
    // The device node behind a drive letter; empty when there is none.
    using VolumeNode = std::function<std::string(char letter)>;

    // By default the letters come from the installed Volumes and the call is ioctl.
    LinuxScsiTransport();
    LinuxScsiTransport(VolumeNode volumeNode, SgIoCall call);

    int OpenVolume(char driveLetter) override;
    int OpenDevicePath(const std::string &path) override;
    void CloseHandle(int handle) override;

protected:
    int Execute(int handle, PassThroughRequest &request) override;
    // Volumes are not locked on Linux, so unlocking is a successful no-op (the base's).

private:
    VolumeNode m_volumeNode;
    SgIoCall m_call;
};
