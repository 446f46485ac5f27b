// Rebuild and repaint of the report page against filling a plain QTableWidget with the
// same rows, in the same run: the month report of a full month of minute data, and the
// day report of a minute-resolution device (1439 bars of moving-hour sums).
#include "app/ProfileFile.h"
#include "app/SelectedDate.h"
#include "app/SettingsValues.h"
#include "app/WorkPaths.h"
#include "archive/StepArchive.h"
#include "device/DeviceState.h"
#include "ui/report/CReportList.h"
#include "ui/report/CReportPage.h"

#include <QApplication>
#include <QPixmap>
#include <QTableWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>

namespace
{

// Every minute of the month carries steps, varying as a walker's day does.
MonthBuffer FullMonth()
{
    MonthBuffer buffer;
    // A fixed seed and a linear congruential step give the same month on every run.
    uint32_t state = 12345;
    for (int day = 1; day <= 31; ++day)
        for (int m = 0; m < 1440; ++m) {
            state = state * 1664525u + 1013904223u;
            // Minutes strictly between 07:00 and 22:00 get 60 to 119 steps, the others 5 to 64.
            // For example, minute 480 (08:00) has a base of 60.
            const int base = (m > 7 * 60 && m < 22 * 60) ? 60 : 5;
            buffer.SetCell(day, m, static_cast<uint16_t>(base + (state >> 8) % 60));
        }
    return buffer;
}

struct Setup {
    // Declared first, so it is created before the constructor body uses its path and destroyed
    // after the page and table that work in it.
    QTemporaryDir dir;
    std::unique_ptr<CReportPage> page;
    std::unique_ptr<QTableWidget> table;

    Setup(int mode, int displayMode)
    {
        // The globals, the May 2015 month in the archive and the report mode in the settings file
        // are all in place before the page is created.
        Paths = MakeWorkPaths(dir.path().toStdString());
        Settings.StepSize = 70;
        Settings.Weight = 65000;
        Device.DisplayMode = displayMode;
        SelectedDate.Year = 2015;
        SelectedDate.Month = 5;
        SelectedDate.Day = 3;
        StepArchive(Paths.WorkFolder).WriteMonth(2015, 5, FullMonth());
        ProfileFile(Paths.SettingsPath).WriteInt("Current", "ReportMode", mode);
        page = std::make_unique<CReportPage>();
        page->resize(800, 520);
        page->show();
        table = std::make_unique<QTableWidget>();
        // Sized to the report list, so both widgets paint the same area.
        table->resize(page->List()->size());
        table->show();
        // Lets the show events run before any timing starts.
        QCoreApplication::processEvents();
    }

    void FillTable()
    {
        CReportList *list = page->List();
        const int rows = list->GetItemCount();
        // Every run rebuilds all rows of the seven columns, copying text and background from the
        // report list; the table owns the new items.
        table->clear();
        table->setColumnCount(7);
        table->setRowCount(rows);
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < 7; ++column) {
                auto *item = new QTableWidgetItem(list->GetItemText(row, column));
                item->setBackground(list->GetItemBkColor(row, column));
                table->setItem(row, column, item);
            }
    }
};

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// Processor time of this thread: what the work costs when other programs share the
// machine.
double CpuSeconds()
{
    timespec now{};
    // This counts only this thread's processor time, which other processes on the machine do not
    // inflate.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void RunRebuild(benchmark::State &state, int mode, int displayMode)
{
    Setup setup(mode, displayMode);
    double pageTotal = 0;
    double tableTotal = 0;
    double pageCpu = 0;
    double tableCpu = 0;
    for (auto _ : state) {
        const double c0 = CpuSeconds();
        const auto t0 = Clock::now();
        setup.page->DataChanged();
        QPixmap picture = setup.page->grab();
        benchmark::DoNotOptimize(picture);
        const auto t1 = Clock::now();
        const double c1 = CpuSeconds();
        setup.FillTable();
        QPixmap tablePicture = setup.table->grab();
        benchmark::DoNotOptimize(tablePicture);
        const auto t2 = Clock::now();
        const double c2 = CpuSeconds();
        pageCpu += c1 - c0;
        tableCpu += c2 - c1;
        // Only the page's rebuild and grab form the reported iteration time; the table's time goes
        // into its own counters.
        state.SetIterationTime(Seconds(t1 - t0));
        pageTotal += Seconds(t1 - t0);
        tableTotal += Seconds(t2 - t1);
    }
    state.counters["rows"] = setup.page->List()->GetItemCount();
    state.counters["table_ms"] = tableTotal * 1000 / static_cast<double>(state.iterations());
    // A page total of 12 ms against a table total of 4 ms gives 3; a zero table time reports 0
    // instead of dividing by zero.
    state.counters["ratio_to_table"] = tableTotal > 0 ? pageTotal / tableTotal : 0;
    const double n = static_cast<double>(state.iterations());
    state.counters["page_cpu_ms"] = pageCpu * 1000 / n;
    state.counters["table_cpu_ms"] = tableCpu * 1000 / n;
    state.counters["cpu_ratio"] = tableCpu > 0 ? pageCpu / tableCpu : 0;
}

void MonthReport(benchmark::State &state)
{
    // Mode 0 with display mode 0 is the month report.
    RunRebuild(state, 0, 0);
}
void DayReportBars(benchmark::State &state)
{
    // Mode 2 with display mode 1 is the day report of bars.
    RunRebuild(state, 2, 1);
}

// Nine repetitions, with only their aggregates reported, to smooth out noise between runs.
BENCHMARK(MonthReport)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(DayReportBars)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform is used unless the caller set one, so the benchmark runs without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
