#include "archive/MonthMerge.h"

#include "archive/StepArchive.h"

MonthMerge::MonthMerge(const StepArchive &archive) : m_archive(&archive) {}

MonthMerge::MonthMerge() = default;

int MonthMerge::BeginPart()
{
    return m_parts++;
}

int MonthMerge::Slot(int year, int month)
{
    for (std::size_t i = 0; i < m_months.size(); ++i) {
        if (m_months[i].Year == year && m_months[i].MonthNumber == month)
            return static_cast<int>(i);
    }
    ArchiveUpdate::Month loaded{year, month, {}};
    if (m_archive)
        m_archive->ReadMonth(year, month, loaded.Content);
    m_months.push_back(std::move(loaded));
    return static_cast<int>(m_months.size() - 1);
}

void MonthMerge::Add(int year, int month, int day, int minute, int steps)
{
    if (day < 1 || day > MonthBuffer::Days || minute < 0 || minute >= MonthBuffer::MinutesPerDay)
        return;
    if (m_parts == 0)
        BeginPart();
    // A month touched only by zeros is still written, so the import creates its file.
    const int slot = Slot(year, month);
    if (steps != 0)
        m_months[static_cast<std::size_t>(slot)].Content.AddIntoCell(day, minute, steps);
}

std::vector<ArchiveUpdate::Month> MonthMerge::Months() const
{
    return m_months;
}

void MonthMerge::Clear()
{
    m_months.clear();
    m_parts = 0;
}

uint16_t MonthMerge::Cell(int year, int month, int day, int minute) const
{
    for (const ArchiveUpdate::Month &m : m_months) {
        if (m.Year == year && m.MonthNumber == month)
            return m.Content.Cell(day, minute);
    }
    return 0;
}
