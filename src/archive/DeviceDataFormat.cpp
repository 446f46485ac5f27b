/*
 * Decodes the device's two fixed-size record layouts into a date and 16-bit values. Nothing is
 * returned when the date header is out of range.
 */
#include "archive/DeviceDataFormat.h"

std::optional<PageRecord> ParsePageRecord(std::span<const uint8_t, DevicePageRecordSize> bytes)
{
    PageRecord record;
    // The header bytes are the year after 2000 (1..99), the month, the day and the hour. Bytes 24,
    // 3, 5, 14 give 2024-03-05 at hour 14.
    if (bytes[0] < 1 || bytes[0] > 99 || bytes[1] < 1 || bytes[1] > 12 || bytes[2] < 1 ||
        bytes[2] > 31 || bytes[3] > 23)
        return std::nullopt;
    record.Year = 2000 + bytes[0];
    record.Month = bytes[1];
    record.Day = bytes[2];
    record.Hour = bytes[3];
    for (std::size_t k = 0; k < record.Values.size(); ++k)
        record.Values[k] = static_cast<uint16_t>((bytes[4 + 2 * k] << 8) | bytes[5 + 2 * k]);
    return record;
}

std::optional<DeviceRecord> ParseDeviceRecord(std::span<const uint8_t, DeviceRecordSize> bytes)
{
    DeviceRecord record;
    // Unlike a page record, the year byte here only has to be non-zero, so any value from 1 to 255
    // gives a year from 2001 to 2255.
    if (bytes[0] == 0 || bytes[1] < 1 || bytes[1] > 12 || bytes[2] < 1 || bytes[2] > 31 ||
        bytes[3] > 23)
        return std::nullopt;
    record.Year = 2000 + bytes[0];
    record.Month = bytes[1];
    record.Day = bytes[2];
    record.StartHour = bytes[3];
    for (std::size_t r = 0; r < 12; ++r) {
        for (std::size_t k = 0; k < 12; ++k) {
            const std::size_t at = 4 + 2 * (r * 12 + k);
            // These values are little-endian, and the 12 rows of 12 values fill bytes 4..291.
            record.Values[r][k] = static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
        }
    }
    // Byte 292 marks the record as Last only when it equals 15.
    record.Last = bytes[292] == 15;
    return record;
}
