#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

// The data a vendor-command device hands over: 512-byte pages of eight hour records
// (read by page number) or 512-byte records of twelve hours each (read one after
// another).

inline constexpr std::size_t DevicePageSize = 512;
inline constexpr std::size_t DevicePageRecordSize = 64;
inline constexpr int DevicePageRecords = 8;
inline constexpr std::size_t DeviceRecordSize = 512;

// One hour in a page: 30 values, value k covering minutes 2k and 2k+1.
struct PageRecord {
    int Year = 0; // full year
    int Month = 0;
    int Day = 0;
    int Hour = 0;
    std::array<uint16_t, 30> Values{};
};

// A page record, or empty when it fails the checks: year byte 1..99 (2001..2099),
// month 1..12, day 1..31, hour 0..23. Erased memory (0xFF throughout) fails them, so
// it ends the data as well. Values are big-endian.
std::optional<PageRecord> ParsePageRecord(std::span<const uint8_t, DevicePageRecordSize> bytes);

// Twelve hours from a start hour: row r is hour start + r (running on into the next
// day), value k of a row covering minutes 5k to 5k+4.
struct DeviceRecord {
    int Year = 0; // full year
    int Month = 0;
    int Day = 0;
    int StartHour = 0;
    std::array<std::array<uint16_t, 12>, 12> Values{};
    bool Last = false; // byte 292 is 15
};

// A record, or empty when it fails the checks: year byte not 0, month 1..12, day 1..31,
// start hour 0..23. Values are little-endian.
std::optional<DeviceRecord> ParseDeviceRecord(std::span<const uint8_t, DeviceRecordSize> bytes);
