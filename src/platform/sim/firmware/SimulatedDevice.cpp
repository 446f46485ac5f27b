/*
 * Reads and writes the simulator's device files. ReadSimulatedDevice parses key=value lines
 * through Trim and ReadInteger into a SimulatedDevice. WriteSimulatedDevice writes the same keys
 * back and stores them with ReplaceSimulatorFile, which writes a sibling .tmp file and renames it
 * onto the target. Keys left out on writing (drive when 0, last_set when empty) read back as the
 * struct's defaults.
 */
#include "platform/sim/firmware/SimulatedDevice.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace
{

std::string Trim(const std::string &text)
{
    std::size_t begin = 0, end = text.size();
    // Each char is cast to unsigned char because isspace on a negative char is undefined. An
    // all-space text ends with begin equal to end and yields an empty string.
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

bool ReadInteger(const std::string &text, long long &value)
{
    // Only base-10 text that is fully numeric is accepted. "12x", an empty text or an out-of-range
    // number leaves value unchanged and returns false.
    if (text.empty())
        return false;
    // strtoll sets errno only on failure, so errno is cleared first to tell a range error from an
    // old one.
    errno = 0;
    char *end = nullptr;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end == text.c_str() || *end != 0)
        return false;
    value = parsed;
    return true;
}

} // namespace

bool ReplaceSimulatorFile(const fs::path &path, std::string_view bytes)
{
    // The device's own storage: written beside and renamed, so a watcher never sees a
    // half-written file. Not through the program's write seam, which tests use to fail
    // the program's writes, not the device's.
    fs::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush())
            return false;
    }
    std::error_code ec;
    fs::rename(temporary, path, ec);
    // On a failed rename the .tmp file is removed, reusing ec, and false is returned.
    if (ec) {
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

fs::path SimulatedDeviceFile(const fs::path &folder, const std::string &name)
{
    return folder / "devices" / (name + ".ini");
}

std::optional<SimulatedDevice> ReadSimulatedDevice(const fs::path &iniFile)
{
    std::ifstream in(iniFile, std::ios::binary);
    if (!in)
        return std::nullopt;
    SimulatedDevice device;
    device.Name = iniFile.stem().string();
    std::string line;
    while (std::getline(in, line)) {
        // Only the first '=' splits the line, so a value may itself contain '='. Lines without
        // one, such as blank lines, are skipped.
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        // Keys are trimmed and lowercased, so " Drive = e " gives key "drive" and value "e", which
        // sets Drive to 'E'.
        std::string key = Trim(line.substr(0, equals));
        for (char &c : key)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::string value = Trim(line.substr(equals + 1));
        long long number = 0;
        // A later line for the same key overrides an earlier one. A drive value that is not a
        // single letter sets Drive to 0 instead of keeping an earlier value.
        if (key == "drive") {
            device.Drive =
                value.size() == 1 && std::isalpha(static_cast<unsigned char>(value[0]))
                    ? static_cast<char>(std::toupper(static_cast<unsigned char>(value[0])))
                    : 0;
        } else if (key == "variant" && !value.empty()) {
            device.Variant = value[0];
        } else if (key == "holds_data" && ReadInteger(value, number)) {
            device.HoldsData = number != 0;
        } else if (key == "clock_offset_s" && ReadInteger(value, number)) {
            device.ClockOffsetSeconds = number;
        } else if (key == "last_set") {
            device.LastSet = value;
        } else if (key == "fine_tune" && ReadInteger(value, number) && number >= -128 &&
                   number <= 127) {
            device.FineTune = static_cast<int>(number);
        }
    }
    return device;
}

bool WriteSimulatedDevice(const fs::path &folder, const SimulatedDevice &device)
{
    std::error_code ec;
    // A failure to create devices/ is not checked here; it shows up as a failed write below.
    fs::create_directories(folder / "devices", ec);
    std::ostringstream text;
    if (device.Drive != 0)
        text << "drive=" << device.Drive << "\n";
    text << "variant=" << device.Variant << "\n";
    text << "holds_data=" << (device.HoldsData ? 1 : 0) << "\n";
    text << "clock_offset_s=" << device.ClockOffsetSeconds << "\n";
    if (!device.LastSet.empty())
        text << "last_set=" << device.LastSet << "\n";
    text << "fine_tune=" << device.FineTune << "\n";
    if (!ReplaceSimulatorFile(SimulatedDeviceFile(folder, device.Name), text.str()))
        return false;
    // The drive folder is created only after the file is stored. Its error is not reported, and
    // true is returned either way.
    if (device.Drive != 0)
        fs::create_directories(folder / "drives" / std::string(1, device.Drive), ec);
    return true;
}
