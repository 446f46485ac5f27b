#pragma once

#include "archive/ArchiveTransaction.h"
#include "archive/MonthBuffer.h"

#include <cstdint>
#include <vector>

class StepArchive;

// Counts on their way into the archive. Each piece of incoming data (a day file, a
// device transfer) is a part; the months it touches are read once and its additions are
// kept in memory, on top of the month files as they were on disk, until the whole
// collection is handed to the archive's journal as one change. Nothing reaches a month
// file before that, so a collection can be given up without a trace.
class MonthMerge
{
public:
    explicit MonthMerge(const StepArchive &archive);
    // Without an archive: every month starts empty and nothing is read from disk (a
    // merge held in memory only).
    MonthMerge();

    // Starts a new part; the following additions belong to it. Returns its number.
    int BeginPart();
    // Adds steps into a cell (saturating at 65535). The month is read on first touch and
    // is part of the change even when only zeros were added, so the import creates its
    // file. Days outside 1..31 or minutes outside 0..1439 are ignored.
    void Add(int year, int month, int day, int minute, int steps);

    int Parts() const { return m_parts; }
    bool Empty() const { return m_months.empty(); }

    // Every touched month with all parts added, in the order they were first touched.
    std::vector<ArchiveUpdate::Month> Months() const;
    // Forgets all parts and months (the month files stay as they are).
    void Clear();

    // The cell as it would be written (for tests and reports of the merge).
    uint16_t Cell(int year, int month, int day, int minute) const;

private:
    int Slot(int year, int month);

    const StepArchive *m_archive = nullptr;
    std::vector<ArchiveUpdate::Month> m_months;
    int m_parts = 0;
};
