#pragma once

#include "platform/ScsiTransport.h"
#include "platform/sim/firmware/SimulatedDevice.h"

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// Ways the simulated device can be told to fail.
enum class SimFaultKind {
    NoAnswer,       // GOOD status, but no data arrives
    CheckCondition, // status CHECK CONDITION, no data
    ShortAnswer,    // only the first ShortLength bytes of the answer arrive
    Garbage,        // GOOD status with random bytes instead of the answer
    Timeout,        // the command times out (ETIMEDOUT), no data
    Vanish,         // the device is gone from this command on (ENODEV), opens fail
};

enum class SimCommand {
    Any,
    Inquiry,
    ReadStatus,
    WriteBlock,
    ReadPage,
    EndTransfer,
    ReadRecord,
    Unknown
};

struct SimFault {
    SimFaultKind Kind = SimFaultKind::NoAnswer;
    SimCommand Command = SimCommand::Any; // the commands it hits
    int After = 0;                        // hit commands that still succeed first
    bool Persistent = true;               // false: only one command fails
    uint32_t ShortLength = 8;
};

// One command as the simulated device saw it.
struct SimLogEntry {
    std::string Device; // device name; empty for a plain drive
    SimCommand Command = SimCommand::Unknown;
    ScsiCdb Cdb{};
    ScsiDirection Direction = ScsiDirection::Unspecified;
    uint32_t Length = 0;
    uint32_t TimeoutSeconds = 0;
    std::vector<uint8_t> DataOut;
    int Result = 0; // what the transport returned
};

// The firmware of the device, answering the command set from a simulator folder:
// drives/<L>/ are removable drives, devices/<name>.ini vendor-command devices (see
// SimulatedDevice). A drive without a device file is a plain disk: it answers INQUIRY
// as a generic flash disk and rejects vendor commands. State lives in the folder's
// files, so the program, a test and a script can share one device.
class DeviceSimulator : public ScsiTransport
{
public:
    explicit DeviceSimulator(std::filesystem::path folder);

    int OpenVolume(char driveLetter) override;
    // The device file devices/<name>.ini (or the same path without ".ini").
    int OpenDevicePath(const std::string &path) override;
    void CloseHandle(int handle) override;

    void InjectFault(const SimFault &fault);
    // Removes the faults and brings vanished devices back.
    void ClearFaults();

    const std::vector<SimLogEntry> &Log() const { return m_log; }
    void ClearLog() { m_log.clear(); }
    std::size_t OpenHandleCount() const { return m_handles.size(); }
    // Seconds the callers would have waited for commands that timed out.
    uint32_t WaitedSeconds() const { return m_waitedSeconds; }
    const std::filesystem::path &Folder() const { return m_folder; }

protected:
    int Execute(int handle, PassThroughRequest &request) override;
    int UnlockOnce(int handle) override;
    void Pause(uint32_t milliseconds) override;

private:
    struct OpenDevice {
        std::filesystem::path Ini; // empty: plain drive
    };

    bool Present(const std::filesystem::path &ini) const;
    std::optional<SimFault> TakeFault(SimCommand command);
    int Answer(const OpenDevice &open, PassThroughRequest &request, SimCommand command);
    int Respond(const OpenDevice &open, PassThroughRequest &request, SimCommand command);
    int AnswerInquiry(const std::optional<SimulatedDevice> &device, PassThroughRequest &request);
    int AnswerStatus(const SimulatedDevice &device, const std::filesystem::path &ini,
                     PassThroughRequest &request);
    int TakeBlock(SimulatedDevice device, const std::filesystem::path &ini,
                  PassThroughRequest &request);
    int ServeMemory(const std::filesystem::path &file, uint32_t index, PassThroughRequest &request);
    void ForgetData(const std::filesystem::path &ini);

    std::filesystem::path m_folder;
    std::map<int, OpenDevice> m_handles;
    int m_nextHandle = 1000;
    struct ArmedFault {
        SimFault Fault;
        int Seen = 0;
    };
    std::vector<ArmedFault> m_faults;
    std::set<std::filesystem::path> m_vanished;
    std::map<std::filesystem::path, uint32_t> m_recordCursor;
    std::vector<SimLogEntry> m_log;
    uint32_t m_waitedSeconds = 0;
    uint32_t m_garbageSeed = 0x2545F491u;
};

// The 36-byte INQUIRY answer of a device (vendor "Vazav Q7", then the variant letter
// and the holds-data byte where the identification looks for them), or of a plain
// flash disk when there is no device.
std::array<uint8_t, 36> SimulatedInquiryAnswer(const SimulatedDevice *device);

// What the firmware puts into bytes 252-255 of the status answer for a challenge that
// carries the tick count combined with StatusChallengeKey; any other challenge gets
// 0xFFFFFFFF, and the challenge 0 of the clock check gets 0.
uint32_t SimulatedChallengeAnswer(uint32_t challenge, uint32_t tickCount);
