#pragma once

#include "app/Msg.h"
#include "archive/MonthBuffer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class StepArchive;

// What a report is built for: the selected calendar date.
struct ReportDate {
    int Year = 0;
    int Month = 0;
    int Day = 0;
};

// The settings a report reads.
struct ReportSettings {
    int SlightMoving = 0; // minute counts up to this are rest
    int StepSize = 0;     // centimetres
    int UnitMode = 0;     // 0 metric, 1 imperial
    int DisplayMode = 0;  // not 0: minute-resolution device, curve drawn as bars
    int Weight = 0;       // grams
};

// One list row: the seven cell texts, in the order of the list's columns.
struct ReportRow {
    std::array<std::string, 7> Cells;
};

// What a row shows, or the sums of the rows of a report (the rates stay 0 in the sums).
struct ReportMeasures {
    int64_t Steps = 0;
    double StepsPerSecond = 0.0;
    double Distance = 0.0; // km, or miles in imperial unit mode
    double Speed = 0.0;    // per hour, in the same unit
    double Calories = 0.0; // kcal
};

// How the curve of the last build goes onto the chart.
struct ReportChart {
    std::vector<int32_t> Values; // as many as the curve has points
    double XLower = 0.0;
    double XUpper = 24.0;
    int XLabelMode = 0;              // 1 weekday names, else numbers
    Msg::Id XUnitsText = Msg::Hours; // the X units text
    int ValuesPerXUnit = 1;
    double LeftMax = 100.0;
    double RightMax = 100.0;
    bool Bars = false; // each value a vertical bar down to zero instead of a joined line
};

// The report page's computing side: month, week and day reports of the step archive,
// with the build cache that spares a rebuild when only the same month report is asked
// for again. Report modes: 0 month, 1 week, anything else day.
class ReportBuilder
{
public:
    static constexpr int SeriesSize = 2940;

    enum class Outcome {
        Kept,  // nothing rebuilt: list and chart stay as they are
        Built, // Rows() and Chart() hold a new report
    };

    // Forgets the last build, so the next Rebuild reloads and rebuilds.
    void ResetCache();
    Outcome Rebuild(int mode, const ReportDate &date, const ReportSettings &settings,
                    const StepArchive &archive);

    const std::vector<ReportRow> &Rows() const { return m_rows; }
    const ReportChart &Chart() const { return m_chart; }
    // The sums of the rows of the last build.
    const ReportMeasures &Totals() const { return m_totals; }

    // The Sunday on or before a date: the first of the seven days of its week report.
    // A date that is no day of the calendar comes back as it is.
    static ReportDate WeekStart(const ReportDate &date);
    // Days of a month with February of 29 days in every year divisible by 4.
    static int DaysInMonth(int year, int month);
    // The round ceiling of the left axis for a moving-hour series whose largest value
    // is `largest`.
    static int32_t ScaleCeiling(int32_t largest);
    // For every minute of a day, the raw steps of the hour around it (30 minutes before
    // to 29 after), kept inside the month.
    static std::vector<int32_t> MovingHourSeries(const MonthBuffer &buffer, int year, int month,
                                                 int day);
    // What a row shows for `steps` over a duration of `minutes`.
    static ReportMeasures Measure(int64_t steps, int64_t minutes, const ReportSettings &settings);
    // The seven texts of a row that shows `measures`.
    static ReportRow MakeRow(int position, const std::string &when, const ReportMeasures &measures);

private:
    // Appends the row of a period and adds it to the totals.
    void AddRow(const std::string &when, int64_t steps, int64_t minutes,
                const ReportSettings &settings);
    int32_t BuildMonth(const ReportDate &date, const ReportSettings &settings);
    int32_t BuildDay(const MonthBuffer &buffer, const ReportDate &day,
                     const ReportSettings &settings, int32_t *hourSums);
    int32_t BuildWeek(const ReportDate &date, const ReportSettings &settings,
                      const StepArchive &archive);

    // The two months a week can span, made at the first build: 174 KiB that a report
    // never built does not need.
    MonthBuffer &First();
    MonthBuffer &Second();
    std::unique_ptr<MonthBuffer> m_first;
    std::unique_ptr<MonthBuffer> m_second;
    // Which month the first buffer holds (0 when none).
    int m_firstYear = 0;
    int m_firstMonth = 0;
    // The build cache.
    int m_cacheMode = -1;
    int m_cacheYear = 0;
    int m_cacheMonth = 0;
    std::vector<ReportRow> m_rows;
    ReportMeasures m_totals;
    ReportChart m_chart;
};
