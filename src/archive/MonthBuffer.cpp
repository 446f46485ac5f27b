/*
 * Keeps a month's per-minute step counts in one flat array indexed by (day - 1) x 1440 + minute,
 * so day 2 minute 90 is cell 1530. Each indexed accessor checks the range, additions saturate, and
 * the byte form is the little-endian file layout.
 */
#include "archive/MonthBuffer.h"

#include <algorithm>
#include <cstdint>

bool MonthBuffer::InRange(int day, int minute)
{
    return day >= 1 && day <= Days && minute >= 0 && minute < MinutesPerDay;
}

uint16_t MonthBuffer::Cell(int day, int minute) const
{
    return InRange(day, minute) ? m_cells[(day - 1) * MinutesPerDay + minute] : 0;
}

void MonthBuffer::SetCell(int day, int minute, uint16_t steps)
{
    if (InRange(day, minute))
        m_cells[(day - 1) * MinutesPerDay + minute] = steps;
}

bool MonthBuffer::AddIntoCell(int day, int minute, int steps)
{
    if (!InRange(day, minute))
        return false;
    uint16_t &cell = m_cells[(day - 1) * MinutesPerDay + minute];
    // Summed wider than int, so a count near the int limit cannot overflow.
    const int64_t sum = int64_t{cell} + steps;
    // Example: 65000 plus 1000 holds at 65535, and 10 plus -20 holds at 0.
    cell = static_cast<uint16_t>(std::clamp<int64_t>(sum, 0, 65535));
    return true;
}

void MonthBuffer::AddAll(const MonthBuffer &other)
{
    // Two cells sum to at most 131070, which fits an int before the cap.
    for (std::size_t i = 0; i < m_cells.size(); ++i)
        m_cells[i] =
            static_cast<uint16_t>(std::min(int{m_cells[i]} + int{other.m_cells[i]}, 65535));
}

void MonthBuffer::ClearRange(int day, int firstMinute, int lastMinute)
{
    // Only the minutes are clamped; an out-of-range day clears nothing because SetCell ignores it.
    firstMinute = std::max(firstMinute, 0);
    lastMinute = std::min(lastMinute, MinutesPerDay - 1);
    for (int m = firstMinute; m <= lastMinute; ++m)
        SetCell(day, m, 0);
}

void MonthBuffer::FromBytes(const unsigned char *bytes, std::size_t size)
{
    m_cells.fill(0);
    // Short input leaves the remaining cells at 0; a trailing odd byte and anything past Cells are
    // ignored.
    const std::size_t cells = std::min<std::size_t>(size / 2, Cells);
    for (std::size_t i = 0; i < cells; ++i)
        m_cells[i] = static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
}

void MonthBuffer::ToBytes(unsigned char *bytes) const
{
    // The target buffer must hold FileSize bytes.
    for (std::size_t i = 0; i < Cells; ++i) {
        bytes[2 * i] = static_cast<unsigned char>(m_cells[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<unsigned char>(m_cells[i] >> 8);
    }
}
