#pragma once

#include <array>
#include <cstdint>

// One month of the step archive: 31 days of 1440 minute cells, each the number of
// steps in that minute. Cells of days the month does not have stay 0.
class MonthBuffer
{
public:
    static constexpr int Days = 31;
    static constexpr int MinutesPerDay = 1440;
    static constexpr int Cells = Days * MinutesPerDay;
    static constexpr int FileSize = Cells * 2; // 89280 bytes on disk

    // day 1..31, minute 0..1439 (hour * 60 + minute). Out of range reads as 0.
    uint16_t Cell(int day, int minute) const;
    void SetCell(int day, int minute, uint16_t steps);
    // Adds steps (any int) to a cell, holding it within 0..65535 instead of wrapping.
    // Out of range is ignored and returns false.
    bool AddIntoCell(int day, int minute, int steps);
    // Adds every cell of other into this one, each held within 0..65535.
    void AddAll(const MonthBuffer &other);
    // Clears minutes [firstMinute, lastMinute] of a day.
    void ClearRange(int day, int firstMinute, int lastMinute);
    void Clear() { m_cells.fill(0); }

    // The file form: little-endian 16-bit cells, day d at byte (d - 1) * 2880.
    void FromBytes(const unsigned char *bytes, std::size_t size);
    void ToBytes(unsigned char *bytes) const;

    const std::array<uint16_t, Cells> &Data() const { return m_cells; }

private:
    static bool InRange(int day, int minute);
    std::array<uint16_t, Cells> m_cells{};
};
