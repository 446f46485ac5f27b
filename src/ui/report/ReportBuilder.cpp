/*
 * Builds month, week and day reports from the per-minute step counts of a month buffer: list rows
 * with their totals, plus the values and axes of the curve chart. Rebuild is the entry point. It
 * sets up the chart for the mode and loads the date's month into the first buffer unless that
 * buffer already holds it. Then BuildMonth, BuildWeek or BuildDay fill m_chart.Values and append
 * rows through AddRow, which uses Measure and MakeRow. m_firstYear and m_firstMonth track which
 * month the first buffer holds, and the cache fields decide whether a repeated request can be
 * answered with Kept.
 */
#include "ui/report/ReportBuilder.h"

#include "archive/ActivityMeasures.h"
#include "archive/StepArchive.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>

namespace
{

// Fixed-point text with a decimal point whatever the user's locale says.
std::string Fixed(double value, int decimals)
{
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    // A value too long for 64 characters fails with an error code, and the cell then reads 0.
    if (result.ec != std::errc())
        return "0";
    return std::string(buffer, result.ptr);
}

// Minute counts at or below the rest threshold count as no steps: with threshold 5, a count of 5
// gives 0 and 6 gives 6.
int Filtered(uint16_t count, int slightMoving)
{
    return static_cast<int>(count) <= slightMoving ? 0 : count;
}

// first and last are minutes of the day, so 485 prints as 08:05.
std::string PeriodText(const ReportDate &date, int first, int last)
{
    char text[64];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d ~ %02d:%02d", date.Year, date.Month,
                  date.Day, first / 60 % 24, first % 60, last / 60 % 24, last % 60);
    return text;
}

// Calories of walking `steps` within one hour: the right axis of every report.
double HourCalories(int32_t steps, const ReportSettings &settings)
{
    // Steps per hour times the step length gives km/h, and the calories are those of 60 minutes at
    // that speed.
    const double speed = static_cast<double>(steps) * settings.StepSize * CentimetresToKilometres;
    return Calories(60, speed, settings.Weight);
}

std::chrono::year_month_day CalendarDate(const ReportDate &date)
{
    using namespace std::chrono;
    return year_month_day{year{date.Year}, month{static_cast<unsigned>(date.Month)},
                          day{static_cast<unsigned>(date.Day)}};
}

ReportDate FromCalendarDate(const std::chrono::year_month_day &date)
{
    return ReportDate{static_cast<int>(date.year()),
                      static_cast<int>(static_cast<unsigned>(date.month())),
                      static_cast<int>(static_cast<unsigned>(date.day()))};
}

} // namespace

ReportDate ReportBuilder::WeekStart(const ReportDate &date)
{
    const std::chrono::year_month_day selected = CalendarDate(date);
    if (!selected.ok())
        return date;
    // c_encoding runs from 0 for Sunday to 6 for Saturday, so a Wednesday (3) steps back three
    // days, across month and year ends if needed.
    const std::chrono::weekday weekday{std::chrono::sys_days{selected}};
    return FromCalendarDate(AddDays(selected, -static_cast<int>(weekday.c_encoding())));
}

void ReportBuilder::ResetCache()
{
    // With year and month 0, no real date matches, so the next Rebuild reads the month again and
    // builds anew. The first buffer's month is kept, but the month test alone forces the read.
    m_cacheMode = -1;
    m_cacheYear = 0;
    m_cacheMonth = 0;
}

int ReportBuilder::DaysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 31;
    // Every year divisible by 4 gets 29 days, 1900 included.
    if (month == 2 && year % 4 == 0)
        return 29;
    return days[month - 1];
}

int32_t ReportBuilder::ScaleCeiling(int32_t largest)
{
    // Rounds up to the next multiple of the largest unit it exceeds: 2345 gives 3000, 3000 gives
    // 4000, and anything up to 100 gives 100.
    for (int32_t unit : {100000, 10000, 1000, 100}) {
        if (largest > unit)
            return (largest / unit + 1) * unit;
    }
    return 100;
}

std::vector<int32_t> ReportBuilder::MovingHourSeries(const MonthBuffer &buffer, int year, int month,
                                                     int day)
{
    std::vector<int32_t> series(MonthBuffer::MinutesPerDay, 0);
    const auto &cells = buffer.Data();
    const int length = DaysInMonth(year, month) * MonthBuffer::MinutesPerDay;
    const int base = (std::clamp(day, 1, MonthBuffer::Days) - 1) * MonthBuffer::MinutesPerDay;
    for (int k = 0; k < MonthBuffer::MinutesPerDay; ++k) {
        // The window is [k-30, k+30), 60 minutes, and may reach into neighbouring days of the same
        // month. Only day 1 before 00:30 is shifted to the month's first 60 minutes, and the
        // month's last day after 23:30 to its last 60.
        int first = base + k - 30;
        int end = base + k + 30;
        if (first < 0) {
            first = 0;
            end = 60;
        } else if (end > length) {
            first = length - 60;
            end = length;
        }
        int32_t sum = 0;
        // Raw counts: the rest threshold is not applied here.
        for (int m = first; m < end; ++m)
            sum += cells[static_cast<std::size_t>(m)];
        series[static_cast<std::size_t>(k)] = sum;
    }
    return series;
}

ReportMeasures ReportBuilder::Measure(int64_t steps, int64_t minutes,
                                      const ReportSettings &settings)
{
    // Zero minutes count as one, so neither division below is by zero.
    const double duration = static_cast<double>(std::max<int64_t>(minutes, 1));
    // 1.6 is the divisor that turns km into miles in imperial mode.
    const double unit = settings.UnitMode == 0 ? 1.0 : 1.6;
    // Example: 1200 steps of 70 cm in 20 minutes give 840 m, speed 2.52 km/h, 1.0 steps per second
    // and distance 0.84 (0.525 imperial).
    const double metres = settings.StepSize * static_cast<double>(steps) * 0.01;
    const double speed = metres * 60 / duration * 0.001;
    ReportMeasures measures;
    measures.Steps = steps;
    measures.StepsPerSecond = static_cast<double>(steps) / 60 / duration;
    measures.Distance = metres * 0.001 / unit;
    measures.Speed = speed / unit;
    // Calories always gets the metric speed, whatever the unit mode.
    measures.Calories = Calories(duration, speed, settings.Weight);
    return measures;
}

ReportRow ReportBuilder::MakeRow(int position, const std::string &when,
                                 const ReportMeasures &measures)
{
    ReportRow row;
    char text[32];
    // The position is zero-based; the padding spaces are part of the cell text.
    std::snprintf(text, sizeof text, "   %d", position + 1);
    row.Cells[0] = text;
    row.Cells[1] = when;
    std::snprintf(text, sizeof text, "%lld   ", static_cast<long long>(measures.Steps));
    row.Cells[2] = text;
    row.Cells[3] = Fixed(measures.StepsPerSecond, 2) + "   ";
    row.Cells[4] = Fixed(measures.Distance, 3) + "   ";
    row.Cells[5] = Fixed(measures.Speed, 3) + "   ";
    row.Cells[6] = Fixed(measures.Calories, 3) + "   ";
    return row;
}

void ReportBuilder::AddRow(const std::string &when, int64_t steps, int64_t minutes,
                           const ReportSettings &settings)
{
    const ReportMeasures measures = Measure(steps, minutes, settings);
    // The row count so far is the position, so rows are numbered 1, 2, 3 in build order.
    m_rows.push_back(MakeRow(static_cast<int>(m_rows.size()), when, measures));
    // Only steps, distance and calories are summed; the rates in m_totals stay 0.
    m_totals.Steps += measures.Steps;
    m_totals.Distance += measures.Distance;
    m_totals.Calories += measures.Calories;
}

MonthBuffer &ReportBuilder::First()
{
    if (!m_first)
        m_first = std::make_unique<MonthBuffer>();
    return *m_first;
}

MonthBuffer &ReportBuilder::Second()
{
    if (!m_second)
        m_second = std::make_unique<MonthBuffer>();
    return *m_second;
}

int32_t ReportBuilder::BuildMonth(const ReportDate &date, const ReportSettings &settings)
{
    // Rebuild has already read the date's month into the first buffer.
    const auto &cells = First().Data();
    int32_t largest = 0;
    for (int day = 1; day <= MonthBuffer::Days; ++day) {
        int64_t total = 0;
        int active = 0;
        for (int hour = 0; hour < 24; ++hour) {
            int32_t sum = 0;
            // Minute index within the month: ((day-1)*24 + hour)*60.
            const std::size_t first = static_cast<std::size_t>(((day - 1) * 24 + hour) * 60);
            for (std::size_t m = first; m < first + 60; ++m) {
                const int v = Filtered(cells[m], settings.SlightMoving);
                sum += v;
                active += v != 0 ? 1 : 0;
            }
            // One chart value per hour of the month, at index (day-1)*24+hour.
            m_chart.Values[static_cast<std::size_t>((day - 1) * 24 + hour)] = sum;
            largest = std::max(largest, sum);
            total += sum;
        }
        // Days without filtered steps get no row, so row positions count active days only.
        if (total == 0)
            continue;
        char when[16];
        std::snprintf(when, sizeof when, "%04d/%02d/%02d", date.Year, date.Month, day);
        // The duration is the number of active minutes minus one: a single active minute gives 0,
        // which Measure raises to 1.
        AddRow(when, total, active - 1, settings);
    }
    return std::max(largest, 100);
}

int32_t ReportBuilder::BuildDay(const MonthBuffer &buffer, const ReportDate &day,
                                const ReportSettings &settings, int32_t *hourSums)
{
    // An out-of-range day adds no rows and leaves hourSums at the zeros Rebuild put there.
    if (day.Day < 1 || day.Day > MonthBuffer::Days)
        return 100;
    const auto &cells = buffer.Data();
    const std::size_t base = static_cast<std::size_t>(day.Day - 1) * MonthBuffer::MinutesPerDay;
    int32_t largest = 0;
    int start = 0;
    int64_t steps = 0; // 0: no period open
    auto close = [&](int last) {
        AddRow(PeriodText(day, start, last), steps, last - start, settings);
        steps = 0;
    };
    for (int hour = 0; hour < 24; ++hour) {
        int32_t sum = 0;
        for (int m = hour * 60; m < hour * 60 + 60; ++m) {
            const int v =
                Filtered(cells[base + static_cast<std::size_t>(m)], settings.SlightMoving);
            sum += v;
            if (v > 0) {
                // A period is a run of non-zero minutes and may run across hour boundaries, since
                // steps persists between hours.
                if (steps == 0)
                    start = m;
                steps += v;
            } else if (steps > 0) {
                // The period closes at its last active minute: steps at 480 to 485 and none at 486
                // give 08:00 ~ 08:05 over 5 minutes.
                close(m - 1);
            }
        }
        hourSums[hour] = sum;
        largest = std::max(largest, sum);
    }
    // A period still open at midnight closes at 23:59.
    if (steps > 0)
        close(MonthBuffer::MinutesPerDay - 1);
    return std::max(largest, 100);
}

int32_t ReportBuilder::BuildWeek(const ReportDate &date, const ReportSettings &settings,
                                 const StepArchive &archive)
{
    if (!CalendarDate(date).ok())
        return 100;
    const ReportDate start = WeekStart(date);
    const std::chrono::year_month_day sunday = CalendarDate(start);
    const int firstYear = start.Year;
    const int firstMonth = start.Month;
    // The Sunday's month goes into the first buffer, a following month into the second.
    archive.ReadMonth(firstYear, firstMonth, First());
    // Records the month read, so that Rebuild's held test knows what the first buffer holds after
    // a week report.
    m_firstYear = firstYear;
    m_firstMonth = firstMonth;
    if (m_second)
        m_second->Clear();
    bool secondLoaded = false;

    int32_t largest = 100;
    for (int i = 0; i < 7; ++i) {
        const ReportDate day = FromCalendarDate(AddDays(sunday, i));
        const bool inFirst = day.Year == firstYear && day.Month == firstMonth;
        // Seven days from a Sunday span at most two months, so the second buffer is read once, at
        // the first day outside the Sunday's month.
        if (!inFirst && !secondLoaded) {
            archive.ReadMonth(day.Year, day.Month, Second());
            secondLoaded = true;
        }
        // Day i writes its 24 hour sums at offset i*24, filling 168 values.
        largest = std::max(largest, BuildDay(inFirst ? First() : Second(), day, settings,
                                             m_chart.Values.data() + i * 24));
    }
    return largest;
}

ReportBuilder::Outcome ReportBuilder::Rebuild(int mode, const ReportDate &date,
                                              const ReportSettings &settings,
                                              const StepArchive &archive)
{
    ReportChart chart;
    chart.Bars = settings.DisplayMode != 0;
    // The day report keeps the defaults: 24 hourly values over 0 to 24 hours.
    int count = 24;
    if (mode == 0) {
        // 744 values are 31 days of 24 hours.
        count = 744;
        chart.XLower = 1.0;
        chart.XUpper = 31.99;
        chart.XLabelMode = 2;
        chart.XUnitsText = Msg::Days;
        chart.ValuesPerXUnit = 24;
    } else if (mode == 1) {
        count = 168;
        chart.XLower = 0.0;
        chart.XUpper = 6.99;
        chart.XLabelMode = 1;
        chart.XUnitsText = Msg::Week;
        chart.ValuesPerXUnit = 24;
    }
    // SeriesSize zeros leave room for every mode's writes; the vector is cut to count at the end.
    chart.Values.assign(SeriesSize, 0);

    const bool week = mode == 1;
    const bool dayReport = mode != 0 && mode != 1;
    // sameMonth compares with the last build, held with the first buffer's contents; after a week
    // report they can differ.
    const bool sameMonth = date.Year == m_cacheYear && date.Month == m_cacheMonth;
    const bool held = date.Year == m_firstYear && date.Month == m_firstMonth;
    bool missing = false;
    // A week report reads its months itself in BuildWeek.
    if (!week && (!sameMonth || !held)) {
        // A month without a file reads as zeros; the buffer then holds that month too.
        const bool found = archive.ReadMonth(date.Year, date.Month, First());
        m_firstYear = date.Year;
        m_firstMonth = date.Month;
        if (!found) {
            if (m_second)
                m_second->Clear(); // a buffer never made holds nothing to clear
            missing = true;
        }
    }
    // A month or week report asked again for any date of the cached month and the same mode is
    // kept as built. A day report is always rebuilt.
    if (!missing && sameMonth && mode == m_cacheMode && !dayReport)
        return Outcome::Kept;

    m_rows.clear();
    m_totals = ReportMeasures{};
    m_chart = std::move(chart);
    // A missing month gives no rows, zero totals and a chart of zeros with both maxima at 100.
    if (!missing) {
        int32_t largest = 100;
        if (mode == 0)
            largest = BuildMonth(date, settings);
        else if (week)
            largest = BuildWeek(date, settings, archive);
        else
            largest = BuildDay(First(), date, settings, m_chart.Values.data());
        m_chart.LeftMax = largest;
        m_chart.RightMax = HourCalories(largest, settings);
        // With bars, the day report's 24 hour sums are replaced by 1440 moving-hour values, and
        // the left axis is rounded by ScaleCeiling. The right axis keeps the value derived from
        // the hour sums.
        if (dayReport && settings.DisplayMode != 0) {
            std::vector<int32_t> moving =
                MovingHourSeries(First(), date.Year, date.Month, date.Day);
            std::copy(moving.begin(), moving.end(), m_chart.Values.begin());
            m_chart.LeftMax = ScaleCeiling(*std::max_element(moving.begin(), moving.end()));
            count = MonthBuffer::MinutesPerDay;
            m_chart.ValuesPerXUnit = 60;
        }
    }
    m_chart.Values.resize(static_cast<std::size_t>(count));

    // The cache is updated even when the month was missing.
    m_cacheMode = mode;
    m_cacheYear = date.Year;
    m_cacheMonth = date.Month;
    return Outcome::Built;
}
