#pragma once

#include "platform/sim/firmware/SimulatedDevice.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

// The steps of one hour, minute by minute, as a simulated device recorded them.
struct HourSteps {
    int Year = 2015;
    int Month = 1;
    int Day = 1;
    int Hour = 0;
    std::array<uint16_t, 60> Minutes{};
};

// Pages hold 8 records of 64 bytes each: year-2000, month, day, hour, then 30 values
// (most significant byte first) of two minutes each.
inline constexpr int PageRecordSize = 64;
inline constexpr int RecordsPerPage = 8;
// The pages a device fills: 8, 10, 12, 14 (32 hours), or, for more, 96 to 124 in
// steps of 2 (120 hours) with page 8 left empty.
inline constexpr int FirstPage = 8;
inline constexpr int FirstHighPage = 96;
inline constexpr int LastHighPage = 124;
// A data record covers 12 hours from its start hour in 12 rows of 12 values (least
// significant byte first), five minutes each; byte 292 is 15 in the last record.
inline constexpr int RecordHours = 12;
inline constexpr int RecordLastMarkOffset = 292;
inline constexpr uint8_t RecordLastMark = 0x0F;
inline constexpr int MaxDeviceRecords = 99;

// The content of a <name>.pages file holding the hours in the given order. Hours beyond
// what the pages hold (120) are left out. The page format keeps the year as a byte,
// 1 to 99 (2001 to 2099).
std::string BuildDevicePages(std::span<const HourSteps> hours);

// The content of a <name>.records file: one record per half day (start hour 0 or 12)
// that has hours, in the order of the hours given (which should be sorted), the last
// one marked. At most 99 records.
std::string BuildDeviceRecords(std::span<const HourSteps> hours);

// Writes the memory file that fits the device's variant ('E': records, else pages).
bool WriteDeviceMemory(const std::filesystem::path &folder, const SimulatedDevice &device,
                       std::span<const HourSteps> hours);
