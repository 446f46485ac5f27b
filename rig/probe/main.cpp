// Checks the USB rig runs inside the virtual machine, with the program's own code:
//   rig-probe access <node> ro|rw   INQUIRY and a Q7 status read on the node opened so;
//                                    prints the transport results (1 is EPERM)
//   rig-probe timeset <file>        finds the Q7 as the program does, checks its clock and
//                                    sends it a time-set block; the 256 bytes sent go to
//                                    <file>
//   rig-probe cells <work> <y> <m>  the non-zero minutes of a month file, one per line
//   rig-probe device <sim> <name> <variant>
//                                    writes a Q7 holding two hours of steps into a
//                                    simulator folder; prints the steps it holds
#include "archive/MonthBuffer.h"
#include "archive/StepArchive.h"
#include "device/ClockCheck.h"
#include "device/CommandBlock.h"
#include "device/DeviceLink.h"
#include "device/ScanForDevice.h"
#include "platform/linux/LinuxDiskInterfaces.h"
#include "platform/linux/LinuxScsiTransport.h"
#include "platform/linux/LinuxVolumes.h"
#include "platform/sim/firmware/DeviceMemory.h"
#include "platform/sim/firmware/SimulatedDevice.h"
#include "state/DeviceSettingsRecord.h"
#include "state/DeviceState.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace
{

int Access(const char *node, bool readWrite)
{
    const int fd = ::open(node, (readWrite ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        std::printf("open %s %s: %s\n", node, readWrite ? "rw" : "ro", std::strerror(errno));
        return 0;
    }
    LinuxScsiTransport transport;
    uint8_t inquiry[InquiryDataLength] = {};
    const int inquiryResult = transport.PassThrough(
        fd, InquiryCdb(), ScsiDirection::DataIn, inquiry, InquiryDataLength, CommandTimeoutSeconds);
    DeviceBlock status{};
    const int statusResult = transport.ReadStatus(fd, status, 0);
    std::printf("open %s %s: inquiry=%d status=%d magic=%s\n", node, readWrite ? "rw" : "ro",
                inquiryResult, statusResult,
                std::memcmp(status.data(), "PasuWatch", 9) == 0 ? "yes" : "no");
    ::close(fd);
    return 0;
}

int TimeSet(const char *sentFile)
{
    LinuxVolumes volumes;
    LinuxDiskInterfaces disks;
    Volumes::Install(&volumes);
    LinuxScsiTransport transport;
    DeviceState state;
    DeviceSettingsRecord record;
    DeviceLink link;
    link.State = &state;
    link.Record = &record;
    link.Transport = &transport;
    link.Drives = &volumes;
    link.Disks = &disks;
    ScanForDevice(link);
    if (!state.VendorDevice || state.DeviceHandle == InvalidDeviceHandle) {
        std::printf("timeset: no Q7 driven by its commands (drive %d)\n", state.CurrentDrive);
        return 1;
    }
    const auto check = ClockCheck(transport, state, record, 0);
    const DeviceBlock block = BuildCommandBlock(
        record, state.VariantLetter, state.ManualFineTune != 0, CommandBlockForm::TimeSet);
    const int result = transport.WriteBlock(state.DeviceHandle, block);
    std::ofstream(sentFile, std::ios::binary)
        .write(reinterpret_cast<const char *>(block.data()), WriteBlockDataLength);
    std::printf("timeset: drive %c variant %c clock check %s, write block %d\n", state.CurrentDrive,
                state.VariantLetter, check ? "answered" : "failed", result);
    transport.CloseHandle(state.DeviceHandle);
    return check && result == 0 ? 0 : 1;
}

int Cells(const char *work, int year, int month)
{
    MonthBuffer buffer;
    if (!StepArchive(work).ReadMonth(year, month, buffer)) {
        std::printf("no month file\n");
        return 1;
    }
    for (int day = 1; day <= MonthBuffer::Days; ++day) {
        for (int minute = 0; minute < MonthBuffer::MinutesPerDay; ++minute) {
            if (const int steps = buffer.Cell(day, minute))
                std::printf("%02d %02d:%02d %d\n", day, minute / 60, minute % 60, steps);
        }
    }
    return 0;
}

HourSteps Hour(int month, int day, int hour, std::initializer_list<std::pair<int, int>> minutes)
{
    HourSteps h;
    h.Year = 2015;
    h.Month = month;
    h.Day = day;
    h.Hour = hour;
    for (auto [minute, steps] : minutes)
        h.Minutes[minute] = static_cast<uint16_t>(steps);
    return h;
}

int WriteDevice(const char *folder, const char *name, char variant)
{
    SimulatedDevice device;
    device.Name = name;
    device.Variant = variant;
    device.HoldsData = true;
    device.ClockOffsetSeconds = 37;
    // Pages in May, records in June, so that each run fills a month file of its own.
    const int month = variant == 'E' ? 6 : 5;
    const HourSteps hours[] = {Hour(month, 27, 9, {{0, 40}, {1, 41}, {59, 7}}),
                               Hour(month, 28, 17, {{30, 120}, {31, 64}})};
    if (!WriteSimulatedDevice(folder, device) || !WriteDeviceMemory(folder, device, hours)) {
        std::printf("device: cannot write %s\n", folder);
        return 1;
    }
    long long steps = 0;
    for (const auto &hour : hours) {
        for (uint16_t minute : hour.Minutes)
            steps += minute;
    }
    std::printf("%lld\n", steps);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "access" && argc == 4)
        return Access(argv[2], std::string(argv[3]) == "rw");
    if (command == "timeset" && argc == 3)
        return TimeSet(argv[2]);
    if (command == "cells" && argc == 5)
        return Cells(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    if (command == "device" && argc == 5)
        return WriteDevice(argv[2], argv[3], argv[4][0]);
    std::fprintf(stderr, "usage: rig-probe access <node> ro|rw | timeset <file> | "
                         "cells <work> <year> <month> | device <sim> <name> <variant>\n");
    return 2;
}
