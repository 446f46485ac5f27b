#pragma once

#include "gadget/ScsiDisk.h"

#include <filesystem>
#include <mutex>
#include <string>

// A USB mass storage function in user space, on the kernel's FunctionFS: one interface
// (SCSI command set, Bulk-Only Transport) with a bulk endpoint each way. The commands
// that arrive are run on a ScsiDisk; each is logged on standard output as one line.
class FunctionFsGadget
{
public:
    // mount: where the function's FunctionFS instance is mounted.
    FunctionFsGadget(std::filesystem::path mount, ScsiDisk &disk);
    ~FunctionFsGadget();
    FunctionFsGadget(const FunctionFsGadget &) = delete;
    FunctionFsGadget &operator=(const FunctionFsGadget &) = delete;

    // Writes the descriptors and strings to ep0 and opens the endpoints. After this, the
    // gadget can be bound to a controller. False, with a line on standard error, when
    // the kernel refuses.
    bool Start();

    // Serves the host until the process ends: control requests on this thread, the
    // commands on a second one.
    void Serve();

private:
    void ServeControl();
    void ServeCommands();
    bool CommandRound(uint8_t *cbwBuffer, size_t cbwBufferSize);
    void Log(const std::string &line);

    std::filesystem::path m_mount;
    ScsiDisk &m_disk;
    int m_ep0 = -1;
    int m_in = -1;
    int m_out = -1;
    std::mutex m_logMutex;
};
