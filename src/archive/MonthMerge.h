#pragma once

#include "archive/ArchiveTransaction.h"
#include "archive/MonthBuffer.h"
#include "platform/FileResult.h"

#include <cstdint>
#include <vector>

class StepArchive;

// Counts on their way into the archive. Each piece of incoming data (a day file, a
// device transfer) is a part; the additions of every part are kept in memory, by month,
// until the whole collection is handed to the archive's journal as one change. Nothing
// reaches a month file before that, so a collection can be given up without a trace.
// The month files are read only when the change is made (`Months`): a collection lets
// the window run between its reads, and what the user changed meanwhile (a range
// deleted, the archive reset) must not come back with the collection's counts.
class MonthMerge
{
public:
    explicit MonthMerge(const StepArchive &archive);
    // Without an archive: every month starts empty and nothing is read from disk (a
    // merge held in memory only).
    MonthMerge();

    // Starts a new part; the following additions belong to it. Returns its number.
    int BeginPart();
    // Adds steps into a cell (saturating at 65535). A month touched is part of the
    // change even when only zeros were added, so the import creates its file. Days
    // outside 1..31 or minutes outside 0..1439 are ignored.
    void Add(int year, int month, int day, int minute, int steps);

    int Parts() const { return m_parts; }
    bool Empty() const { return m_months.empty(); }

    // Every touched month as its file holds it now with all parts added, in the order
    // the months were first touched. Fails, giving nothing, when a month's file is there
    // but cannot be read: written over, the steps it holds would be lost.
    FileResult Months(std::vector<ArchiveUpdate::Month> &months) const;
    // The additions alone, by month, in the same order.
    const std::vector<ArchiveUpdate::Month> &Additions() const { return m_months; }
    // Forgets all parts and months (the month files stay as they are).
    void Clear();

    // The cell as it would be written now (for tests and reports of the merge).
    uint16_t Cell(int year, int month, int day, int minute) const;

private:
    int Slot(int year, int month);
    // The month as its file holds it now (empty without an archive or a file).
    FileResult Stored(int year, int month, MonthBuffer &stored) const;

    const StepArchive *m_archive = nullptr;
    // The additions only, by month.
    std::vector<ArchiveUpdate::Month> m_months;
    int m_parts = 0;
};
