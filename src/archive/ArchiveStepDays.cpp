/*
 * Finds the first and last days with steps by scanning the archive's month files. ArchiveMonths
 * lists them in calendar order. The forward pass reads months from the oldest until a day with a
 * non-zero minute turns up, and the backward pass does the same from the newest. Months that
 * cannot be read are skipped in both passes.
 */
#include "archive/ArchiveStepDays.h"

#include "archive/MonthBuffer.h"
#include "archive/StepArchive.h"
#include "platform/CoreLog.h"
#include "platform/FolderListing.h"

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

namespace
{

// The months that have a file named as the archive names them, in calendar order.
std::vector<std::pair<int, int>> ArchiveMonths(const StepArchive &archive)
{
    std::vector<std::pair<int, int>> months;
    std::vector<std::filesystem::directory_entry> entries;
    if (const FileResult listed = FolderListing::Read(archive.Folder(), entries); !listed)
        CoreLog::Report(LogArea::Archive, "month files not all found: " + listed.What);
    for (const auto &entry : entries) {
        const std::string name = entry.path().filename().string();
        // Only names like "Pasu202403.BIN" pass: "Pasu", six digits and ".BIN" make 14 characters.
        // A month outside 01 to 12, as in "Pasu202413.BIN", is skipped below.
        if (name.size() != 14 || !name.starts_with("Pasu") || !name.ends_with(".BIN"))
            continue;
        const std::string digits = name.substr(4, 6);
        if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        const int year = std::stoi(digits.substr(0, 4));
        const int month = std::stoi(digits.substr(4, 2));
        if (month >= 1 && month <= 12)
            months.emplace_back(year, month);
    }
    // Pairs sort by year, then by month, which is calendar order.
    std::sort(months.begin(), months.end());
    return months;
}

int DaysIn(int year, int month)
{
    using namespace std::chrono;
    // The last day of the month: 2024-02 gives 29, 2023-02 gives 28.
    return static_cast<int>(unsigned{year_month_day_last{
        std::chrono::year{year}, month_day_last{std::chrono::month{unsigned(month)}}}
                                         .day()});
}

bool DayHasSteps(const MonthBuffer &buffer, int day)
{
    for (int minute = 0; minute < MonthBuffer::MinutesPerDay; ++minute)
        if (buffer.Cell(day, minute) != 0)
            return true;
    return false;
}

// The first (or, going backwards, the last) day of the month with steps; 0 for none.
int DayWithSteps(const MonthBuffer &buffer, int days, bool backwards)
{
    for (int i = 0; i < days; ++i) {
        // Days are 1-based: forwards 1, 2, ..., days; backwards days, days - 1, ..., 1.
        const int day = backwards ? days - i : i + 1;
        if (DayHasSteps(buffer, day))
            return day;
    }
    return 0;
}

} // namespace

std::optional<StepDays> ArchiveStepDays(const StepArchive &archive)
{
    const auto months = ArchiveMonths(archive);
    MonthBuffer buffer;
    std::optional<CalendarDay> first;
    for (const auto &[year, month] : months) {
        if (!archive.ReadMonth(year, month, buffer))
            continue;
        if (const int day = DayWithSteps(buffer, DaysIn(year, month), false)) {
            first = CalendarDay{year, month, day};
            break;
        }
    }
    // Without a first day no readable month has steps, so the backward pass is skipped.
    if (!first)
        return std::nullopt;
    for (auto it = months.rbegin(); it != months.rend(); ++it) {
        const auto [year, month] = *it;
        if (!archive.ReadMonth(year, month, buffer))
            continue;
        if (const int day = DayWithSteps(buffer, DaysIn(year, month), true))
            return StepDays{*first, CalendarDay{year, month, day}};
    }
    return std::nullopt;
}
