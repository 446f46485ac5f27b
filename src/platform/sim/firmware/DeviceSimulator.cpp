/*
 * Simulates the firmware of a step-counting USB device behind SCSI pass-through, using the
 * simulator folder as its memory. A handle comes from OpenVolume (drive letter) or OpenDevicePath
 * (ini path). A handle with no ini acts as a plain disk that answers only inquiry. Execute logs
 * every request, then Answer checks that the device is still present and applies any injected
 * fault. Respond checks CDB length and data direction and dispatches to the inquiry, status, block
 * write, page or record read and end-of-transfer handlers. Those handlers read and write the ini,
 * .block, .pages and .records files. Handles, vanished devices, per-device record cursors, faults
 * and the log are kept between calls.
 */
#include "platform/sim/firmware/DeviceSimulator.h"

#include "platform/Clock.h"
#include "platform/FolderListing.h"
#include "state/AppConstants.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace
{

constexpr char Magic[] = "PasuWatch";

char Upper(char c)
{
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

SimCommand Classify(const ScsiCdb &cdb)
{
    // Byte 0 is the operation code; vendor commands carry their sub-command in byte 1.
    if (cdb[0] == InquiryOperationCode)
        return SimCommand::Inquiry;
    if (cdb[0] != VendorOperationCode)
        return SimCommand::Unknown;
    switch (cdb[1]) {
    case SubReadStatus:
        return SimCommand::ReadStatus;
    case SubWriteBlock:
        return SimCommand::WriteBlock;
    case SubReadPage:
        return SimCommand::ReadPage;
    case SubEndTransfer:
        return SimCommand::EndTransfer;
    case SubReadRecord:
        return SimCommand::ReadRecord;
    default:
        return SimCommand::Unknown;
    }
}

// The direction each command needs; anything else is a protocol error to the firmware.
ScsiDirection DirectionOf(SimCommand command)
{
    switch (command) {
    case SimCommand::WriteBlock:
        return ScsiDirection::DataOut;
    case SimCommand::EndTransfer:
        return ScsiDirection::Unspecified;
    default:
        return ScsiDirection::DataIn;
    }
}

uint32_t LittleEndian32(const uint8_t *bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
           uint32_t(bytes[3]) << 24;
}

// A missing file gives an empty string.
std::string ReadFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void PutClock(uint8_t *at, const std::tm &local)
{
    // The year is stored as years since 2000 in one byte, which is why ParseLastSet accepts only
    // 2000 to 2255.
    at[0] = static_cast<uint8_t>(local.tm_year + 1900 - 2000);
    at[1] = static_cast<uint8_t>(local.tm_mon + 1);
    at[2] = static_cast<uint8_t>(local.tm_mday);
    at[3] = static_cast<uint8_t>(local.tm_hour);
    at[4] = static_cast<uint8_t>(local.tm_min);
    at[5] = static_cast<uint8_t>(local.tm_sec);
}

bool ParseLastSet(const std::string &text, std::tm &local)
{
    int year, month, day, hour, minute, second;
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute,
                    &second) != 6)
        return false;
    // The day is checked only against 31 here; LocalTime gets values that are already in range.
    if (year < 2000 || year > 2255 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 ||
        hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return false;
    local = LocalTime(year, month, day, hour, minute, second);
    return true;
}

// The local time written in a block at the clock bytes, when it is a real moment.
bool BlockTime(const uint8_t *at, std::time_t &seconds, std::tm &local)
{
    const int month = at[1], day = at[2];
    // Bytes are: year since 2000, month, day, hour, minute, second. Zero or out-of-range fields
    // reject the block.
    if (month < 1 || month > 12 || day < 1 || day > 31 || at[3] > 23 || at[4] > 59 || at[5] > 59)
        return false;
    local = LocalTime(2000 + at[0], month, day, at[3], at[4], at[5]);
    std::tm copy = local;
    seconds = std::mktime(&copy);
    // A day the month does not have comes back normalised into the next month.
    return seconds != static_cast<std::time_t>(-1) && copy.tm_mday == day;
}

// The magic the device takes: "PasuWatch Q7" with its own variant letter, then " V1".
bool BlockMagicFits(const uint8_t *block, char variant)
{
    char expected[17];
    std::memcpy(expected, "PasuWatch P2C V1", 17);
    // Bytes 10 and 11 of the template become the model code and byte 12 the device's variant. Only
    // the first 16 bytes are compared, leaving out the terminator.
    expected[10] = ModelCode[0];
    expected[11] = ModelCode[1];
    expected[12] = variant;
    return std::memcmp(block, expected, 16) == 0;
}

// Settings a device has before it ever received a block, in the block's layout.
std::array<uint8_t, 256> FactorySettings()
{
    std::array<uint8_t, 256> s{};
    // Byte 30 is the hour-mode byte that AnswerStatus keeps when it is 0x12 and otherwise reports
    // as 0x24.
    s[30] = 0x24;
    s[32] = 4;
    const uint8_t disp[] = {6, 0, 6, 9, 10, 4, 9, 0, 0, 0};
    std::memcpy(s.data() + 33, disp, 10);
    s[46] = 8;
    s[47] = 18;
    // Bytes 112 to 151 start as 0xFF rather than zero.
    std::fill(s.begin() + 112, s.begin() + 152, uint8_t{0xFF});
    return s;
}

fs::path Beside(const fs::path &ini, const char *extension)
{
    fs::path path = ini;
    path.replace_extension(extension);
    return path;
}

} // namespace

std::array<uint8_t, 36> SimulatedInquiryAnswer(const SimulatedDevice *device)
{
    std::array<uint8_t, 36> a{};
    a[0] = 0x00; // direct-access block device
    a[1] = 0x80; // removable medium
    a[2] = 0x02;
    a[3] = 0x02;
    a[4] = 31; // additional length: 36 bytes in all
    if (!device) {
        std::memcpy(a.data() + 8, "Generic Flash Disk      1.00", 28);
        return a;
    }
    // Vendor "Vazav Q7"; the product field begins with the variant letter and carries
    // the holds-data byte in its seventh place.
    std::memcpy(a.data() + 8, "Vazav ", 6);
    a[14] = static_cast<uint8_t>(ModelCode[0]);
    a[15] = static_cast<uint8_t>(ModelCode[1]);
    std::memcpy(a.data() + 16, "?-Step  Pedomet", 15);
    a[16] = static_cast<uint8_t>(device->Variant);
    // Byte 22 is 'D' when the device reports held data, else 0.
    a[22] = device->HoldsData ? 'D' : 0;
    std::memcpy(a.data() + 32, "1.00", 4);
    return a;
}

uint32_t SimulatedChallengeAnswer(uint32_t challenge, uint32_t tickCount)
{
    // A zero challenge gets a zero answer, whatever the tick count.
    if (challenge == 0)
        return 0;
    // The challenge must equal the tick count XOR StatusChallengeKey; any other pair answers all
    // ones.
    if ((challenge ^ StatusChallengeKey) != tickCount)
        return 0xFFFFFFFFu;
    const uint32_t mixed = tickCount ^ StatusChallengeKey;
    // Since mixed equals the challenge here, the reply is the challenge rotated left by 7 bits,
    // XORed with a fixed constant.
    return (mixed << 7 | mixed >> 25) ^ 0x9E3779B9u;
}

DeviceSimulator::DeviceSimulator(fs::path folder) : m_folder(std::move(folder)) {}

int DeviceSimulator::OpenVolume(char driveLetter)
{
    const char letter = Upper(driveLetter);
    // Any letter A to Z is accepted here, but only an upper-case folder name under drives counts.
    if (letter < 'A' || letter > 'Z')
        return InvalidDeviceHandle;
    std::error_code ec;
    if (!fs::is_directory(m_folder / "drives" / std::string(1, letter), ec))
        return InvalidDeviceHandle;
    std::vector<fs::directory_entry> entries;
    FolderListing::Read(m_folder / "devices", entries);
    std::vector<fs::path> matches;
    for (const auto &entry : entries) {
        if (entry.path().extension() != ".ini")
            continue;
        const auto device = ReadSimulatedDevice(entry.path());
        if (device && device->Drive == letter)
            matches.push_back(entry.path());
    }
    // The alphabetically first device file claiming the drive answers, as in
    // SimVolumes::CommandPath.
    std::sort(matches.begin(), matches.end());
    OpenDevice open;
    // With no device file for the drive, the handle still opens, with an empty Ini, and acts as a
    // plain disk.
    if (!matches.empty()) {
        if (m_vanished.count(matches.front()))
            return InvalidDeviceHandle;
        open.Ini = matches.front();
        // Opening restarts record reading at record 0.
        m_recordCursor[open.Ini] = 0;
    }
    // Handles only count up and are never reused, so a closed handle stays invalid.
    const int handle = m_nextHandle++;
    m_handles[handle] = open;
    return handle;
}

int DeviceSimulator::OpenDevicePath(const std::string &path)
{
    fs::path ini = path;
    // A path given without .ini gets it appended, so "devices/q7" opens "devices/q7.ini".
    if (ini.extension() != ".ini")
        ini += ".ini";
    std::error_code ec;
    if (!fs::is_regular_file(ini, ec) || m_vanished.count(ini))
        return InvalidDeviceHandle;
    const int handle = m_nextHandle++;
    m_handles[handle] = OpenDevice{ini};
    m_recordCursor[ini] = 0;
    return handle;
}

bool DeviceSimulator::Present(const fs::path &ini) const
{
    // Gone when told to vanish, when its file was removed, or when the folder of its
    // drive was (the drive was unplugged).
    std::error_code ec;
    if (m_vanished.count(ini) || !fs::exists(ini, ec))
        return false;
    const auto device = ReadSimulatedDevice(ini);
    // A Drive of 0 means the device has no drive letter and only needs its file; a drive device
    // also needs its drive folder.
    return device && (device->Drive == 0 ||
                      fs::is_directory(m_folder / "drives" / std::string(1, device->Drive), ec));
}

void DeviceSimulator::CloseHandle(int handle)
{
    // An unknown handle is ignored. The record cursor is left as it is until the next open.
    m_handles.erase(handle);
}

void DeviceSimulator::InjectFault(const SimFault &fault)
{
    // Each fault starts with a count of zero matching commands seen.
    m_faults.push_back({fault, 0});
}

void DeviceSimulator::ClearFaults()
{
    m_faults.clear();
    // Clearing also brings back devices a Vanish fault made disappear.
    m_vanished.clear();
}

std::optional<SimFault> DeviceSimulator::TakeFault(SimCommand command)
{
    // Faults are checked in injection order. Each matching fault that is still waiting counts the
    // command, and the first one whose count has reached After fires. Faults after it do not see
    // that command. With After = 2, the third matching command gets the fault.
    for (auto it = m_faults.begin(); it != m_faults.end(); ++it) {
        if (it->Fault.Command != SimCommand::Any && it->Fault.Command != command)
            continue;
        if (it->Seen < it->Fault.After) {
            ++it->Seen;
            continue;
        }
        const SimFault fault = it->Fault;
        // A persistent fault stays and fires on every later matching command.
        if (!fault.Persistent)
            m_faults.erase(it);
        return fault;
    }
    return std::nullopt;
}

int DeviceSimulator::Execute(int handle, PassThroughRequest &request)
{
    SimLogEntry entry;
    entry.Command = Classify(request.Cdb);
    entry.Cdb = request.Cdb;
    entry.Direction = request.Direction;
    entry.Length = request.DataTransferLength;
    entry.TimeoutSeconds = request.TimeOutValue;
    // The outgoing data is copied before answering, so the log keeps what was sent.
    if (request.Direction == ScsiDirection::DataOut && request.DataBuffer)
        entry.DataOut.assign(request.DataBuffer, request.DataBuffer + request.DataTransferLength);

    const auto found = m_handles.find(handle);
    int result;
    // Calls on unknown or closed handles are logged too and fail with EBADF.
    if (found == m_handles.end()) {
        result = EBADF;
    } else {
        const OpenDevice open = found->second;
        entry.Device = open.Ini.empty() ? std::string() : open.Ini.stem().string();
        result = Answer(open, request, entry.Command);
    }
    // The log keeps an errno value when one occurred, else the negated SCSI status.
    entry.Result = result != 0 ? result : 0 - static_cast<int>(request.ScsiStatus);
    m_log.push_back(std::move(entry));
    return result;
}

int DeviceSimulator::Answer(const OpenDevice &open, PassThroughRequest &request, SimCommand command)
{
    // A device that was unplugged or removed fails every command, including inquiry, before any
    // fault is considered.
    if (!open.Ini.empty() && !Present(open.Ini))
        return ENODEV;

    if (const auto fault = TakeFault(command)) {
        switch (fault->Kind) {
        case SimFaultKind::Vanish:
            // The device is marked vanished, so later opens and commands fail until ClearFaults.
            if (!open.Ini.empty())
                m_vanished.insert(open.Ini);
            return ENODEV;
        case SimFaultKind::Timeout:
            // No real waiting happens: the timeout the caller allowed is added to m_waitedSeconds
            // instead.
            m_waitedSeconds += request.TimeOutValue;
            return ETIMEDOUT;
        case SimFaultKind::CheckCondition:
            request.ScsiStatus = ScsiStatusCheckCondition;
            return 0;
        case SimFaultKind::NoAnswer:
            request.ScsiStatus = ScsiStatusGood;
            if (request.Direction == ScsiDirection::DataIn)
                request.Residual = request.DataTransferLength;
            return 0;
        case SimFaultKind::Garbage:
            if (request.Direction == ScsiDirection::DataIn)
                for (uint32_t i = 0; i < request.DataTransferLength; ++i) {
                    // An xorshift step per byte. The seed carries over between calls, so each
                    // garbage answer differs from the last.
                    m_garbageSeed ^= m_garbageSeed << 13;
                    m_garbageSeed ^= m_garbageSeed >> 17;
                    m_garbageSeed ^= m_garbageSeed << 5;
                    request.DataBuffer[i] = static_cast<uint8_t>(m_garbageSeed);
                }
            request.ScsiStatus = ScsiStatusGood;
            return 0;
        case SimFaultKind::ShortAnswer: {
            if (request.Direction != ScsiDirection::DataIn)
                return Respond(open, request, command);
            // The real answer runs into a full-size scratch buffer, so its side effects (such as
            // the record cursor moving) still happen.
            std::vector<uint8_t> full(request.DataTransferLength);
            PassThroughRequest inner = request;
            inner.DataBuffer = full.data();
            const int result = Respond(open, inner, command);
            const uint32_t arrived = std::min(fault->ShortLength, request.DataTransferLength);
            std::copy_n(full.begin(), arrived, request.DataBuffer);
            request.ScsiStatus = inner.ScsiStatus;
            // With a length of 256 and ShortLength 100, 100 bytes are copied and Residual is 156.
            request.Residual = request.DataTransferLength - arrived;
            return result;
        }
        }
    }
    return Respond(open, request, command);
}

int DeviceSimulator::Respond(const OpenDevice &open, PassThroughRequest &request,
                             SimCommand command)
{
    // Status starts as CHECK CONDITION, so every early return of 0 reports a rejected command.
    request.ScsiStatus = ScsiStatusCheckCondition;
    if (request.CdbLength != 16 || command == SimCommand::Unknown ||
        request.Direction != DirectionOf(command))
        return 0;
    if (command == SimCommand::Inquiry) {
        if (open.Ini.empty())
            return AnswerInquiry(std::nullopt, request);
        return AnswerInquiry(ReadSimulatedDevice(open.Ini), request);
    }
    // A device answers inquiry even as a plain disk; the vendor commands need a device file.
    if (open.Ini.empty())
        return 0; // a plain disk knows no vendor commands
    const auto device = ReadSimulatedDevice(open.Ini);
    if (!device)
        return ENODEV;
    switch (command) {
    case SimCommand::ReadStatus:
        return AnswerStatus(*device, open.Ini, request);
    case SimCommand::WriteBlock:
        return TakeBlock(*device, open.Ini, request);
    case SimCommand::ReadPage:
        // Byte 4 of the CDB chooses the 512-byte page to read.
        return ServeMemory(Beside(open.Ini, ".pages"), request.Cdb[4], request);
    case SimCommand::ReadRecord:
        // Records are read in sequence: each read returns the next one and advances that device's
        // cursor.
        return ServeMemory(Beside(open.Ini, ".records"), m_recordCursor[open.Ini]++, request);
    case SimCommand::EndTransfer:
        ForgetData(open.Ini);
        request.ScsiStatus = ScsiStatusGood;
        return 0;
    default:
        return 0;
    }
}

int DeviceSimulator::AnswerInquiry(const std::optional<SimulatedDevice> &device,
                                   PassThroughRequest &request)
{
    const auto answer = SimulatedInquiryAnswer(device ? &*device : nullptr);
    // The copy is limited by the 36-byte answer, the allocation length in CDB byte 4 and the
    // buffer length. With 36 allowed and a 96-byte buffer, 36 bytes are copied and Residual is 60.
    const uint32_t length = std::min<uint32_t>(
        {static_cast<uint32_t>(answer.size()), request.Cdb[4], request.DataTransferLength});
    std::copy_n(answer.begin(), length, request.DataBuffer);
    request.ScsiStatus = ScsiStatusGood;
    request.Residual = request.DataTransferLength - length;
    return 0;
}

int DeviceSimulator::AnswerStatus(const SimulatedDevice &device, const fs::path &ini,
                                  PassThroughRequest &request)
{
    std::array<uint8_t, 256> answer = FactorySettings();
    const std::string block = ReadFile(Beside(ini, ".block"));
    std::time_t ignored;
    std::tm ignoredLocal;
    // A stored block replaces all 256 factory bytes, but only when its magic fits this variant and
    // its clock is a real moment.
    if (block.size() >= 256) {
        const auto *bytes = reinterpret_cast<const uint8_t *>(block.data());
        if (BlockMagicFits(bytes, device.Variant) && BlockTime(bytes + 16, ignored, ignoredLocal))
            std::copy_n(bytes, 256, answer.begin());
    }
    const uint8_t hourMode = answer[30];
    // Bytes 0 to 31 are rebuilt after the overlay: magic, the current clock, the last-set time,
    // hour mode and fine tune. Only the hour mode is taken over from the stored block.
    std::memset(answer.data(), 0, 32);
    std::memcpy(answer.data(), Magic, 9);
    answer[9] = ' ';
    answer[10] = static_cast<uint8_t>(ModelCode[0]);
    answer[11] = static_cast<uint8_t>(ModelCode[1]);
    answer[12] = static_cast<uint8_t>(device.Variant);
    std::memcpy(answer.data() + 13, " V1", 3);

    // The device's clock is the simulated clock plus its offset; an offset of 37 puts it 37
    // seconds ahead.
    const std::time_t now =
        Clock::Current().Now() + static_cast<std::time_t>(device.ClockOffsetSeconds);
    std::tm local{};
    localtime_r(&now, &local);
    PutClock(answer.data() + 16, local);
    std::tm set{};
    // When last_set does not parse, bytes 24 to 29 stay zero from the memset.
    if (ParseLastSet(device.LastSet, set))
        PutClock(answer.data() + 24, set);
    answer[31] = static_cast<uint8_t>(device.FineTune & 0xFF);
    answer[30] = hourMode == 0x12 ? 0x12 : 0x24;
    answer[84] = 0; // the message is always terminated
    // The challenge comes from CDB bytes 2 to 5 and the tick count from bytes 6 to 9, both
    // little-endian. The reply is written little-endian at bytes 252 to 255.
    const uint32_t reply = SimulatedChallengeAnswer(LittleEndian32(request.Cdb.data() + 2),
                                                    LittleEndian32(request.Cdb.data() + 6));
    for (int i = 0; i < 4; ++i)
        answer[252 + i] = static_cast<uint8_t>(reply >> (8 * i));

    // Copies at most StatusDataLength bytes; a smaller buffer gets the leading part.
    const uint32_t length = std::min<uint32_t>(StatusDataLength, request.DataTransferLength);
    std::copy_n(answer.begin(), length, request.DataBuffer);
    request.ScsiStatus = ScsiStatusGood;
    return 0;
}

// device is taken by value, so the fields changed below go into this copy, which is then written
// back whole.
int DeviceSimulator::TakeBlock(SimulatedDevice device, const fs::path &ini,
                               PassThroughRequest &request)
{
    if (request.DataTransferLength < WriteBlockDataLength)
        return 0; // CHECK CONDITION: the firmware takes whole blocks only
    const uint8_t *block = request.DataBuffer;
    // The block is stored even when its magic or clock is rejected below, and AnswerStatus then
    // ignores it. The ini is left unchanged in that case.
    ReplaceSimulatorFile(
        Beside(ini, ".block"),
        std::string_view(reinterpret_cast<const char *>(block), WriteBlockDataLength));
    std::time_t blockTime;
    std::tm local;
    if (!BlockMagicFits(block, device.Variant) || !BlockTime(block + 16, blockTime, local))
        return 0;
    // The offset is the block's clock minus now: a block 37 seconds ahead gives 37.
    device.ClockOffsetSeconds = static_cast<long long>(blockTime - Clock::Current().Now());
    char text[64];
    // Written in the form ParseLastSet reads back.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    device.LastSet = text;
    // Byte 31 is read as signed, so 0xFE becomes -2.
    device.FineTune = static_cast<int8_t>(block[31]);
    // The ini sits at <folder>/devices/<name>.ini, so two levels up is the simulator folder.
    WriteSimulatedDevice(ini.parent_path().parent_path(), device);
    request.ScsiStatus = ScsiStatusGood;
    return 0;
}

int DeviceSimulator::ServeMemory(const fs::path &file, uint32_t index, PassThroughRequest &request)
{
    std::array<uint8_t, 512> bytes{};
    std::ifstream in(file, std::ios::binary);
    // Record 3 starts at byte 1536. A missing file or an index past the end leaves the answer all
    // zero, and a short read zeroes the rest.
    if (in && in.seekg(static_cast<std::streamoff>(index) * 512))
        in.read(reinterpret_cast<char *>(bytes.data()), 512);
    const uint32_t length = std::min<uint32_t>(512, request.DataTransferLength);
    std::copy_n(bytes.begin(), length, request.DataBuffer);
    request.ScsiStatus = ScsiStatusGood;
    // Reads always report good status, even past the end of memory.
    return 0;
}

void DeviceSimulator::ForgetData(const fs::path &ini)
{
    // The data was taken over: the device forgets it.
    std::error_code ec;
    for (const char *extension : {".pages", ".records"}) {
        const fs::path file = Beside(ini, extension);
        // Only files that exist are emptied, so a device never gains a memory file of the other
        // layout.
        if (fs::exists(file, ec))
            ReplaceSimulatorFile(file, {});
    }
    // After the data is taken, record reading starts again from the first record.
    m_recordCursor[ini] = 0;
}

int DeviceSimulator::UnlockOnce(int handle)
{
    // Any open handle succeeds, and nothing else changes.
    return m_handles.count(handle) ? 0 : EBADF;
}

// Requests to wait return at once.
void DeviceSimulator::Pause(uint32_t) {}
