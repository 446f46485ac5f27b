/*
 * Encodes minute-by-minute step hours into the two memory layouts a simulated device can hold. One
 * is pages of 64-byte hourly records with big-endian two-minute sums. The other is 512-byte
 * half-day records with little-endian five-minute sums and an end mark on the last record.
 * WriteDeviceMemory picks the layout from the device variant and replaces the matching file beside
 * the device's ini.
 */
#include "platform/sim/firmware/DeviceMemory.h"

#include <algorithm>
#include <vector>

namespace
{

uint16_t Sum(const std::array<uint16_t, 60> &minutes, int first, int count)
{
    uint32_t total = 0;
    for (int i = first; i < first + count; ++i)
        total += minutes[i];
    // Saturates at 0xFFFF, so a sum too large for 16 bits never wraps.
    return static_cast<uint16_t>(std::min<uint32_t>(total, 0xFFFF));
}

void PutDate(std::string &bytes, std::size_t at, const HourSteps &hour, int startHour)
{
    // The year is stored as a byte offset from 2000; 2015 becomes 15.
    bytes[at + 0] = static_cast<char>(hour.Year - 2000);
    bytes[at + 1] = static_cast<char>(hour.Month);
    bytes[at + 2] = static_cast<char>(hour.Day);
    bytes[at + 3] = static_cast<char>(startHour);
}

} // namespace

std::string BuildDevicePages(std::span<const HourSteps> hours)
{
    // The low area holds 32 hours (pages 8 to 14, 8 records each). The high area holds 15 pages
    // from 96 to 124 in steps of 2, so 120 hours.
    const std::size_t lowCapacity = 4 * RecordsPerPage;
    const std::size_t highCapacity = ((LastHighPage - FirstHighPage) / 2 + 1) * RecordsPerPage;
    if (hours.empty())
        return {};
    // With 33 or more hours the whole set moves to the high pages, and the low pages stay zero.
    const bool high = hours.size() > lowCapacity;
    const std::size_t count = std::min(hours.size(), high ? highCapacity : lowCapacity);
    const int firstPage = high ? FirstHighPage : FirstPage;
    // For 40 hours: high, count 40, lastPage = 96 + 2 * 4 = 104, so the buffer is 105 pages; pages
    // 0 to 95 and the odd pages in between remain zero.
    const int lastPage = firstPage + 2 * static_cast<int>((count - 1) / RecordsPerPage);
    std::string bytes(static_cast<std::size_t>(lastPage + 1) * 512, '\0');
    for (std::size_t i = 0; i < count; ++i) {
        const int page = firstPage + 2 * static_cast<int>(i / RecordsPerPage);
        const std::size_t at =
            static_cast<std::size_t>(page) * 512 + (i % RecordsPerPage) * PageRecordSize;
        PutDate(bytes, at, hours[i], hours[i].Hour);
        for (int k = 0; k < 30; ++k) {
            // Value k sums minutes 2k and 2k+1, giving 30 values that cover bytes 4 to 63 of the
            // 64-byte record.
            const uint16_t value = Sum(hours[i].Minutes, 2 * k, 2);
            bytes[at + 4 + 2 * k] = static_cast<char>(value >> 8);
            bytes[at + 5 + 2 * k] = static_cast<char>(value & 0xFF);
        }
    }
    return bytes;
}

std::string BuildDeviceRecords(std::span<const HourSteps> hours)
{
    struct Half {
        const HourSteps *First;
        int StartHour;
        std::vector<const HourSteps *> Hours;
    };
    std::vector<Half> halves;
    for (const HourSteps &hour : hours) {
        // Hours outside 0 to 23 are dropped because no record row exists for them.
        if (hour.Hour < 0 || hour.Hour > 23)
            continue;
        // Hour 14 goes to the record starting at 12, row 2.
        const int start = hour.Hour < 12 ? 0 : 12;
        auto same = [&](const Half &h) {
            return h.First->Year == hour.Year && h.First->Month == hour.Month &&
                   h.First->Day == hour.Day && h.StartHour == start;
        };
        auto found = std::find_if(halves.begin(), halves.end(), same);
        if (found == halves.end()) {
            // Once 99 records exist, hours of a new half day are dropped; hours of half days that
            // already have a record are still added.
            if (halves.size() == MaxDeviceRecords)
                continue;
            // Records keep the order in which their half days first appear, so unsorted input
            // gives unsorted records.
            halves.push_back({&hour, start, {}});
            found = halves.end() - 1;
        }
        found->Hours.push_back(&hour);
    }
    std::string bytes(halves.size() * 512, '\0');
    for (std::size_t r = 0; r < halves.size(); ++r) {
        const std::size_t at = r * 512;
        PutDate(bytes, at, *halves[r].First, halves[r].StartHour);
        for (const HourSteps *hour : halves[r].Hours) {
            const int row = hour->Hour - halves[r].StartHour;
            for (int k = 0; k < 12; ++k) {
                // Row r, value k sits at 4 + r * 24 + 2k; row 2, value 0 is byte 52.
                const std::size_t cell = at + 4 + static_cast<std::size_t>(row) * 24 + 2 * k;
                // The cell is added to rather than overwritten, so the same hour given twice adds
                // up, clamped at 0xFFFF.
                const uint32_t value = std::min<uint32_t>(
                    static_cast<uint8_t>(bytes[cell]) +
                        (static_cast<uint8_t>(bytes[cell + 1]) << 8) + Sum(hour->Minutes, 5 * k, 5),
                    0xFFFF);
                bytes[cell] = static_cast<char>(value & 0xFF);
                bytes[cell + 1] = static_cast<char>(value >> 8);
            }
        }
        // Only the final record carries the mark. An empty input gives an empty string and no
        // mark.
        if (r + 1 == halves.size())
            bytes[at + RecordLastMarkOffset] = static_cast<char>(RecordLastMark);
    }
    return bytes;
}

bool WriteDeviceMemory(const std::filesystem::path &folder, const SimulatedDevice &device,
                       std::span<const HourSteps> hours)
{
    const bool records = device.Variant == 'E';
    // The memory file shares the device file's name and replaces its extension: name.records for
    // variant 'E', else name.pages.
    std::filesystem::path file = SimulatedDeviceFile(folder, device.Name);
    file.replace_extension(records ? ".records" : ".pages");
    return ReplaceSimulatorFile(file,
                                records ? BuildDeviceRecords(hours) : BuildDevicePages(hours));
}
