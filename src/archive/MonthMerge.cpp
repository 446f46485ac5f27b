/*
 * Collects step additions per month in memory without writing to the archive. Only when read are
 * they joined to the stored month: Months and Cell load it (zeros when there is no archive) and
 * add the pending cells with saturation. Months stay in the order they were first touched.
 */
#include "archive/MonthMerge.h"

#include "archive/StepArchive.h"

MonthMerge::MonthMerge(const StepArchive &archive) : m_archive(&archive) {}

MonthMerge::MonthMerge() = default;

int MonthMerge::BeginPart()
{
    // Returns the number of the part just begun. The count only records that a part exists, and
    // Add begins one if none was.
    return m_parts++;
}

int MonthMerge::Slot(int year, int month)
{
    for (std::size_t i = 0; i < m_months.size(); ++i) {
        if (m_months[i].Year == year && m_months[i].MonthNumber == month)
            return static_cast<int>(i);
    }
    m_months.push_back({year, month, {}});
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

FileResult MonthMerge::Stored(int year, int month, MonthBuffer &stored) const
{
    stored.Clear();
    if (!m_archive)
        return FileResult::Done();
    return m_archive->LoadMonth(year, month, stored);
}

FileResult MonthMerge::Months(std::vector<ArchiveUpdate::Month> &months) const
{
    months.clear();
    std::vector<ArchiveUpdate::Month> read;
    read.reserve(m_months.size());
    for (const ArchiveUpdate::Month &added : m_months) {
        ArchiveUpdate::Month month{added.Year, added.MonthNumber, {}};
        // A failed load returns that failure and leaves months empty.
        if (FileResult stored = Stored(month.Year, month.MonthNumber, month.Content); !stored)
            return stored;
        month.Content.AddAll(added.Content);
        read.push_back(std::move(month));
    }
    months = std::move(read);
    return FileResult::Done();
}

void MonthMerge::Clear()
{
    m_months.clear();
    m_parts = 0;
}

// Reloads the stored month on every call and does not check the load result; a month this merge
// never touched reads as 0, whatever the archive holds.
uint16_t MonthMerge::Cell(int year, int month, int day, int minute) const
{
    for (const ArchiveUpdate::Month &m : m_months) {
        if (m.Year == year && m.MonthNumber == month) {
            MonthBuffer now;
            Stored(year, month, now);
            now.AddAll(m.Content);
            return now.Cell(day, minute);
        }
    }
    return 0;
}
