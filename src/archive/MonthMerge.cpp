#include "archive/MonthMerge.h"

#include "archive/StepArchive.h"

MonthMerge::MonthMerge(const StepArchive &archive) : m_archive(archive) {}

int MonthMerge::BeginPart()
{
    m_partStart.push_back(m_adds.size());
    return Parts() - 1;
}

int MonthMerge::Slot(int year, int month)
{
    for (std::size_t i = 0; i < m_months.size(); ++i) {
        if (m_months[i].Year == year && m_months[i].Month == month)
            return static_cast<int>(i);
    }
    Month loaded{year, month, {}, {}};
    m_archive.ReadMonth(year, month, loaded.Before);
    loaded.After = loaded.Before;
    m_months.push_back(std::move(loaded));
    return static_cast<int>(m_months.size() - 1);
}

void MonthMerge::Add(int year, int month, int day, int minute, int steps)
{
    if (day < 1 || day > MonthBuffer::Days || minute < 0 || minute >= MonthBuffer::MinutesPerDay)
        return;
    if (m_partStart.empty())
        BeginPart();
    // A month touched only by zeros is still written, so the import creates its file.
    const int slot = Slot(year, month);
    if (steps == 0)
        return;
    m_months[slot].After.AddIntoCell(day, minute, steps);
    m_adds.push_back({static_cast<uint32_t>(slot),
                      static_cast<uint32_t>((day - 1) * MonthBuffer::MinutesPerDay + minute),
                      steps});
}

MonthBuffer MonthMerge::Build(std::size_t slot, const std::vector<bool> &keep) const
{
    MonthBuffer buffer = m_months[slot].Before;
    for (std::size_t part = 0; part < m_partStart.size(); ++part) {
        if (part >= keep.size() || !keep[part])
            continue;
        const std::size_t end =
            part + 1 < m_partStart.size() ? m_partStart[part + 1] : m_adds.size();
        for (std::size_t i = m_partStart[part]; i < end; ++i) {
            const CellAdd &add = m_adds[i];
            if (add.MonthSlot == slot)
                buffer.AddIntoCell(static_cast<int>(add.Cell / MonthBuffer::MinutesPerDay) + 1,
                                   static_cast<int>(add.Cell % MonthBuffer::MinutesPerDay),
                                   add.Steps);
        }
    }
    return buffer;
}

bool MonthMerge::WriteAll(const std::vector<bool> &keep, const std::vector<bool> &fallback)
{
    const std::vector<bool> all(m_partStart.size(), true);
    for (std::size_t slot = 0; slot < m_months.size(); ++slot) {
        const Month &month = m_months[slot];
        const MonthBuffer target = keep == all ? month.After : Build(slot, keep);
        if (m_archive.WriteMonth(month.Year, month.Month, target))
            continue;
        // Put the months already written back to what the disk held before this call.
        for (std::size_t back = 0; back < slot; ++back) {
            const Month &written = m_months[back];
            const MonthBuffer previous = fallback == all ? written.After : Build(back, fallback);
            m_archive.WriteMonth(written.Year, written.Month, previous);
        }
        return false;
    }
    return true;
}

bool MonthMerge::Commit()
{
    return WriteAll(std::vector<bool>(m_partStart.size(), true),
                    std::vector<bool>(m_partStart.size(), false));
}

bool MonthMerge::KeepOnly(const std::vector<bool> &keep)
{
    std::vector<bool> padded = keep;
    padded.resize(m_partStart.size(), false);
    return WriteAll(padded, std::vector<bool>(m_partStart.size(), true));
}

void MonthMerge::Clear()
{
    m_months.clear();
    m_adds.clear();
    m_partStart.clear();
}

uint16_t MonthMerge::Cell(int year, int month, int day, int minute) const
{
    for (const Month &m : m_months) {
        if (m.Year == year && m.Month == month)
            return m.After.Cell(day, minute);
    }
    return 0;
}
