// A Q7 with its own commands for the USB rig: a user-space mass storage function on
// FunctionFS whose disk is an image file and whose firmware is the device simulator.
//   rig-q7-gadget <functionfs mount> <disk image> <simulator folder> <device name>
// The device is <simulator folder>/devices/<device name>.ini; its memory and the last
// command block it received lie beside it. Prints "gadget: ready" once it can be bound.
#include "gadget/FunctionFsGadget.h"
#include "gadget/ScsiDisk.h"
#include "platform/sim/firmware/DeviceSimulator.h"
#include "platform/sim/firmware/SimulatedDevice.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::fprintf(stderr,
                     "usage: %s <functionfs mount> <disk image> <simulator folder> "
                     "<device name>\n",
                     argv[0]);
        return 2;
    }
    const int image = ::open(argv[2], O_RDWR | O_CLOEXEC);
    struct stat info {
    };
    if (image < 0 || ::fstat(image, &info) != 0) {
        std::perror(argv[2]);
        return 1;
    }
    DeviceSimulator firmware{std::filesystem::path(argv[3])};
    const int handle = firmware.OpenDevicePath(SimulatedDeviceFile(argv[3], argv[4]).string());
    if (handle == InvalidDeviceHandle) {
        std::fprintf(stderr, "no device %s in %s\n", argv[4], argv[3]);
        return 1;
    }
    ScsiDisk disk(image, static_cast<uint64_t>(info.st_size), firmware, handle);
    FunctionFsGadget gadget(argv[1], disk);
    if (!gadget.Start())
        return 1;
    std::printf("gadget: ready\n");
    std::fflush(stdout);
    gadget.Serve();
    return 0;
}
