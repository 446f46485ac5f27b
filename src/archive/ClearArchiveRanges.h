#pragma once

#include <vector>

class ProfileFile;
class StepArchive;
struct SummaryMissions;

// Minutes FirstMinute..LastMinute (inclusive) of one day of the archive.
struct ArchiveRange {
    int Year = 0;
    int Month = 0;
    int Day = 0;
    int FirstMinute = 0;
    int LastMinute = 0;
};

// Clears the ranges from their month files as one change of the archive, through its
// journal: after a crash either every month holds the change or none does. Months
// without a readable file are left alone. The counters are not changed. False when no
// month could be changed or the change did not reach the archive.
bool ClearArchiveRanges(const StepArchive &archive, ProfileFile &settingsFile,
                        SummaryMissions &summary, const std::vector<ArchiveRange> &ranges);
