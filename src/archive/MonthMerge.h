#pragma once

#include "archive/MonthBuffer.h"

#include <cstdint>
#include <vector>

class StepArchive;

// Counts on their way into the archive. Each piece of incoming data (a day file, a
// device transfer) is a part; its additions are kept in memory, on top of the month
// files as they were on disk, until Commit writes every touched month. Nothing reaches
// a month file before that, so a source can be given up without a trace, and once a
// write fails the months already written are put back as they were.
class MonthMerge
{
public:
    explicit MonthMerge(const StepArchive &archive);

    // Starts a new part; the following additions belong to it. Returns its number.
    int BeginPart();
    // Adds steps into a cell (saturating at 65535). The month is read on first touch and
    // written by Commit even when only zeros were added.
    // Days outside 1..31 or minutes outside 0..1439 are ignored.
    void Add(int year, int month, int day, int minute, int steps);

    int Parts() const { return static_cast<int>(m_partStart.size()); }
    bool Empty() const { return m_months.empty(); }

    // Writes every touched month holding all parts. False when a write failed; the
    // months written before it have then been written back as they were (as far as the
    // disk allows).
    bool Commit();
    // After a Commit: rewrites the touched months so that they hold only the parts
    // marked true. On failure, the months already rewritten go back to holding every
    // part, and false is returned.
    bool KeepOnly(const std::vector<bool> &keep);
    // Forgets all parts and months (the month files stay as they are).
    void Clear();

    // The cell as it would be written (for tests and reports of the merge).
    uint16_t Cell(int year, int month, int day, int minute) const;

private:
    struct Month {
        int Year;
        int Month;
        MonthBuffer Before; // as on disk before the first part
        MonthBuffer After;  // with every part added
    };
    struct CellAdd {
        uint32_t MonthSlot : 8;
        uint32_t Cell : 24; // (day - 1) * 1440 + minute
        int32_t Steps;
    };

    int Slot(int year, int month);
    MonthBuffer Build(std::size_t slot, const std::vector<bool> &keep) const;
    bool WriteAll(const std::vector<bool> &keep, const std::vector<bool> &fallback);

    const StepArchive &m_archive;
    std::vector<Month> m_months;
    std::vector<CellAdd> m_adds;
    std::vector<std::size_t> m_partStart; // index in m_adds where each part begins
};
