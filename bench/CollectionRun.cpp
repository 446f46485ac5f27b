// From the simulator's arrival notification to the end of the collection of a week of
// data: a Q7 with the demo week (variant E records, 14 records) is plugged into a fresh
// simulator folder, and the notification runs both device-change handlers as the main
// window would (arrival handler with its run, then the general handler's search and run).
#include "app/DialogService.h"
#include "app/WorkPaths.h"
#include "device/DeviceChange.h"
#include "platform/PlatformLayer.h"
#include "platform/sim/DemoDevice.h"
#include "state/DeviceState.h"
#include "state/SettingsValues.h"
#include "state/SummaryMissions.h"
#include "ui/ProgramDeviceLink.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;
using Seconds = std::chrono::duration<double>;

namespace
{

void BM_ArrivalToCollectedWeek(benchmark::State &state)
{
    const fs::path base =
        fs::temp_directory_path() / ("stridon-bench-run-" + std::to_string(getpid()));
    DialogService::SetUnattended(true); // the clock message needs no one to close it
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    double fromPlug = 0;
    long long steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(base);
        fs::create_directories(base / "work");
        Paths = MakeWorkPaths(base / "work");
        Settings = SettingsValues();
        Settings.AutoConfirm = 1;
        Summary = SummaryMissions();
        Device = DeviceState();
        steps = WriteDemoDevice(base / "sim", "q7", 'E', today);
        auto layer = PlatformLayer::Simulator(base / "sim");
        std::chrono::steady_clock::time_point delivered, done;
        bool finished = false;
        layer->Changes().Start([&](const HotplugEvent &change) {
            delivered = std::chrono::steady_clock::now();
            OnDeviceChange(ProgramDeviceLink(), change);
            done = std::chrono::steady_clock::now();
            finished = true;
        });
        state.ResumeTiming();

        const auto plugged = std::chrono::steady_clock::now();
        fs::create_directories(base / "sim" / "drives" / "E");
        while (!finished)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        state.SetIterationTime(Seconds(done - delivered).count());
        fromPlug += Seconds(done - plugged).count();
        if (Summary.TotalSteps != steps)
            state.SkipWithError("the week was not collected");
    }
    state.counters["from_plug_ms"] = 1000 * fromPlug / state.iterations();
    state.counters["steps"] = static_cast<double>(steps);
    fs::remove_all(base);
}

} // namespace

BENCHMARK(BM_ArrivalToCollectedWeek)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
