/*
 * Implements a USB mass storage function in user space on FunctionFS. Start writes the descriptor
 * blob (full and high speed, one interface with a bulk IN and a bulk OUT endpoint) and the string
 * table to ep0, then opens ep1 and ep2, which exist only after the descriptors are accepted. Serve
 * splits the work over two threads: ServeControl reads ep0 events and answers the class control
 * requests, while ServeCommands loops on CommandRound. Each CommandRound reads a command block
 * wrapper from OUT, runs it on the ScsiDisk, and sends data and a status wrapper on IN. The
 * threads share the endpoint descriptors and the log, whose mutex keeps lines whole.
 */
#include "gadget/FunctionFsGadget.h"

#include "gadget/BulkOnly.h"

#include <linux/usb/ch9.h>
#include <linux/usb/functionfs.h>

#include <endian.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace
{

// Mass storage class requests on the control endpoint.
constexpr uint8_t RequestGetMaxLun = 0xFE;
constexpr uint8_t RequestBulkOnlyReset = 0xFF;
// This is the only entry in the string table, referenced by iInterface = 1. Its size includes the
// terminating NUL, which is copied into Strings::Text with it.
constexpr char InterfaceName[] = "Q7 mass storage";

// Packed so the interface descriptor is directly followed by its two endpoint descriptors with no
// padding. The In-then-Out order matches Start opening ep1 for IN and ep2 for OUT.
struct InterfaceDescriptors {
    usb_interface_descriptor Interface;
    usb_endpoint_descriptor_no_audio In;
    usb_endpoint_descriptor_no_audio Out;
} __attribute__((packed));

// The v2 blob is a header, then one descriptor count per speed flag set in the header, then each
// speed's descriptors. Each count is 3 because InterfaceDescriptors holds three descriptors.
struct Descriptors {
    usb_functionfs_descs_head_v2 Header;
    uint32_t FullSpeedCount;
    uint32_t HighSpeedCount;
    InterfaceDescriptors FullSpeed;
    InterfaceDescriptors HighSpeed;
} __attribute__((packed));

struct Strings {
    usb_functionfs_strings_head Header;
    uint16_t Language;
    char Text[sizeof InterfaceName];
} __attribute__((packed));

// Builds one speed's interface. Only wMaxPacketSize differs between the speeds: Start passes 64
// for full speed and 512 for high speed.
InterfaceDescriptors MassStorageInterface(uint16_t maxPacket)
{
    InterfaceDescriptors d{};
    d.Interface.bLength = USB_DT_INTERFACE_SIZE;
    d.Interface.bDescriptorType = USB_DT_INTERFACE;
    d.Interface.bNumEndpoints = 2;
    d.Interface.bInterfaceClass = USB_CLASS_MASS_STORAGE;
    d.Interface.bInterfaceSubClass = 0x06; // SCSI transparent command set
    d.Interface.bInterfaceProtocol = 0x50; // Bulk-Only Transport
    d.Interface.iInterface = 1;
    for (auto *ep : {&d.In, &d.Out}) {
        ep->bLength = USB_DT_ENDPOINT_SIZE;
        ep->bDescriptorType = USB_DT_ENDPOINT;
        ep->bmAttributes = USB_ENDPOINT_XFER_BULK;
        ep->wMaxPacketSize = htole16(maxPacket);
    }
    d.In.bEndpointAddress = 1 | USB_DIR_IN;
    d.Out.bEndpointAddress = 2 | USB_DIR_OUT;
    return d;
}

// Loops because write may accept fewer bytes than asked. It retries on EINTR and gives up on any
// other error or a zero-byte write, so part of the data may already be sent when it returns false.
bool WriteAll(int fd, const void *data, size_t size)
{
    const auto *bytes = static_cast<const uint8_t *>(data);
    while (size > 0) {
        const ssize_t put = ::write(fd, bytes, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        bytes += put;
        size -= static_cast<size_t>(put);
    }
    return true;
}

// Same loop as WriteAll; a read returning 0 (end of data) before size bytes arrive counts as
// failure.
bool ReadAll(int fd, uint8_t *data, size_t size)
{
    while (size > 0) {
        const ssize_t got = ::read(fd, data, size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        data += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

} // namespace

FunctionFsGadget::FunctionFsGadget(std::filesystem::path mount, ScsiDisk &disk)
    : m_mount(std::move(mount)), m_disk(disk)
{
}

// -1 marks a descriptor that was never opened, so a Start that failed halfway leaves nothing to
// leak.
FunctionFsGadget::~FunctionFsGadget()
{
    for (int fd : {m_in, m_out, m_ep0}) {
        if (fd >= 0)
            ::close(fd);
    }
}

bool FunctionFsGadget::Start()
{
    m_ep0 = ::open((m_mount / "ep0").c_str(), O_RDWR | O_CLOEXEC);
    if (m_ep0 < 0) {
        std::perror("ep0");
        return false;
    }
    Descriptors descriptors{};
    descriptors.Header.magic = htole32(FUNCTIONFS_DESCRIPTORS_MAGIC_V2);
    // The length is the packed struct size, so it covers the header, both counts and both speeds'
    // descriptors.
    descriptors.Header.length = htole32(sizeof descriptors);
    descriptors.Header.flags = htole32(FUNCTIONFS_HAS_FS_DESC | FUNCTIONFS_HAS_HS_DESC);
    descriptors.FullSpeedCount = htole32(3);
    descriptors.HighSpeedCount = htole32(3);
    descriptors.FullSpeed = MassStorageInterface(64);
    descriptors.HighSpeed = MassStorageInterface(512);
    Strings strings{};
    strings.Header.magic = htole32(FUNCTIONFS_STRINGS_MAGIC);
    strings.Header.length = htole32(sizeof strings);
    strings.Header.str_count = htole32(1);
    strings.Header.lang_count = htole32(1);
    // 0x0409 is the USB language ID for US English.
    strings.Language = htole16(0x0409);
    std::memcpy(strings.Text, InterfaceName, sizeof InterfaceName);
    if (!WriteAll(m_ep0, &descriptors, sizeof descriptors) ||
        !WriteAll(m_ep0, &strings, sizeof strings)) {
        std::perror("descriptors");
        return false;
    }
    // The endpoint files exist once the descriptors are taken, in their order.
    m_in = ::open((m_mount / "ep1").c_str(), O_RDWR | O_CLOEXEC);
    m_out = ::open((m_mount / "ep2").c_str(), O_RDWR | O_CLOEXEC);
    // If only one endpoint opened, it stays in its member and the destructor closes it.
    if (m_in < 0 || m_out < 0) {
        std::perror("endpoints");
        return false;
    }
    return true;
}

void FunctionFsGadget::Serve()
{
    // ServeCommands has no exit, so this join blocks even after ServeControl returns; Serve ends
    // only with the process.
    std::thread commands([this] { ServeCommands(); });
    ServeControl();
    commands.join();
}

void FunctionFsGadget::Log(const std::string &line)
{
    // Both threads log, and the lock keeps their lines from interleaving.
    const std::lock_guard<std::mutex> lock(m_logMutex);
    std::printf("gadget: %s\n", line.c_str());
    std::fflush(stdout);
}

void FunctionFsGadget::ServeControl()
{
    // One read may return several events, and only whole events are handled.
    usb_functionfs_event events[4];
    for (;;) {
        const ssize_t got = ::read(m_ep0, events, sizeof events);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            Log("control endpoint closed");
            return;
        }
        for (size_t i = 0; i < static_cast<size_t>(got) / sizeof events[0]; ++i) {
            const usb_functionfs_event &event = events[i];
            switch (event.type) {
            case FUNCTIONFS_BIND:
                Log("bound");
                break;
            case FUNCTIONFS_UNBIND:
                Log("unbound");
                break;
            case FUNCTIONFS_ENABLE:
                Log("enabled");
                break;
            case FUNCTIONFS_DISABLE:
                Log("disabled");
                break;
            case FUNCTIONFS_SETUP: {
                const usb_ctrlrequest &setup = event.u.setup;
                // A zero-length read on ep0 completes a data-less OUT request. For unknown
                // requests, I/O in the opposite direction to the request makes FunctionFS stall
                // it. GetMaxLun answers 0, meaning one logical unit.
                const bool in = (setup.bRequestType & USB_DIR_IN) != 0;
                if (in && setup.bRequest == RequestGetMaxLun) {
                    const uint8_t maxLun = 0;
                    WriteAll(m_ep0, &maxLun, 1);
                } else if (!in && setup.bRequest == RequestBulkOnlyReset) {
                    Log("bulk-only reset");
                    (void)!::read(m_ep0, nullptr, 0); // acknowledges
                } else if (in) {
                    (void)!::read(m_ep0, nullptr, 0); // a read stalls an IN request
                } else {
                    (void)!::write(m_ep0, nullptr, 0); // a write stalls an OUT request
                }
                break;
            }
            default:
                break;
            }
        }
    }
}

void FunctionFsGadget::ServeCommands()
{
    // Reused for every round; a wrapper is 31 bytes, so the buffer holds one with room to spare.
    std::vector<uint8_t> cbw(512);
    for (;;) {
        // A false round means an endpoint read or write failed; the pause keeps the loop from
        // spinning while the host is absent.
        if (!CommandRound(cbw.data(), cbw.size())) {
            // Not connected (yet, or any more): wait for the host.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
}

bool FunctionFsGadget::CommandRound(uint8_t *cbwBuffer, size_t cbwBufferSize)
{
    // Unlike ReadAll, an EINTR here also ends the round as failed, and the round is retried after
    // the pause.
    const ssize_t got = ::read(m_out, cbwBuffer, cbwBufferSize);
    if (got <= 0)
        return false;
    // A packet that is not a wrapper is only logged: no data or status is sent, and the next read
    // follows at once.
    const auto cbw = ParseCommandBlockWrapper({cbwBuffer, static_cast<size_t>(got)});
    if (!cbw) {
        Log("not a command block wrapper (" + std::to_string(got) + " bytes)");
        return true;
    }
    std::vector<uint8_t> dataOut;
    // Host-to-device data is read in full, sized by the host's DataLength, before the command
    // runs.
    if (!cbw->DataIn && cbw->DataLength > 0) {
        dataOut.resize(cbw->DataLength);
        if (!ReadAll(m_out, dataOut.data(), dataOut.size()))
            return false;
    }
    const std::span<const uint8_t> cdb(cbw->Cdb.data(), cbw->CdbLength);
    ScsiReply reply = m_disk.Execute(cdb, cbw->DataLength, cbw->DataIn, dataOut);
    uint32_t residue = 0;
    // Example: the host asks 512 bytes and a failed read returns none, so residue is 512 and 512
    // zero bytes (resize value-initialises) are sent. A reply longer than DataLength is cut to it.
    if (cbw->DataIn && cbw->DataLength > 0) {
        // What the command did not fill is sent as filler and counted as residue.
        const size_t have = std::min<size_t>(reply.Data.size(), cbw->DataLength);
        residue = cbw->DataLength - static_cast<uint32_t>(have);
        reply.Data.resize(cbw->DataLength);
        if (!WriteAll(m_in, reply.Data.data(), reply.Data.size()))
            return false;
    }
    // Any status other than good, including a raw status from the vendor path, maps to command
    // failed.
    const uint8_t status = reply.Status == ScsiStatusGood ? CommandPassed : CommandFailed;
    const auto csw = MakeCommandStatusWrapper(cbw->Tag, residue, status);
    if (!WriteAll(m_in, csw.data(), csw.size()))
        return false;
    // Only completed rounds reach the log, since a failed write returns before this.
    Log(ScsiCommandName(cdb) + " length=" + std::to_string(cbw->DataLength) +
        (cbw->DataIn ? " in" : " out") + " status=" + std::to_string(reply.Status));
    return true;
}
