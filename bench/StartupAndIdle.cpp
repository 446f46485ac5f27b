// Whole-program timings, run as child processes on the offscreen platform:
//  - start-up to the end of the first paint of the main window (the child writes the
//    moment into a stamp file) and peak memory, of stridon2 and of bench_MinimalWidgets
//    (a minimal Qt Widgets program from the same tree); the time until the process has
//    ended is reported as well, as process_ms; BM_StartUpSideBySide runs the two in turn
//    and gives the ratio of their median times (time_ratio) and the extra peak memory;
//  - CPU time of stridon2 left open without a device (STRIDON_IDLE_MS, default 60000).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

fs::path BenchFolder()
{
    return fs::canonical("/proc/self/exe").parent_path();
}

struct ChildRun {
    double WallSeconds = 0;
    double FirstPaintSeconds = -1; // when STRIDON_FIRST_PAINT_STAMP was asked for
    double CpuSeconds = 0;
    double PeakMiB = 0;
    int Status = -1;
};

// Runs a program with extra environment in a fresh working folder and the simulator on
// an empty folder (no device), and measures it.
ChildRun RunChild(const fs::path &program, const std::vector<std::string> &environment)
{
    const fs::path scratch =
        fs::temp_directory_path() / ("stridon-bench-" + std::to_string(getpid()));
    fs::create_directories(scratch / "work");
    fs::create_directories(scratch / "sim");
    const fs::path stamp = scratch / "first-paint";
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir((scratch / "work").c_str()) != 0)
            _exit(127);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("STRIDON_SIMULATOR", (scratch / "sim").c_str(), 1);
        setenv("STRIDON_FIRST_PAINT_STAMP", stamp.c_str(), 1);
        for (const auto &entry : environment)
            putenv(strdup(entry.c_str()));
        execl(program.c_str(), program.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    ChildRun run;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.WallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.CpuSeconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                     (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.PeakMiB = usage.ru_maxrss / 1024.0;
    run.Status = status;
    if (std::FILE *file = std::fopen(stamp.c_str(), "r")) {
        long long nanoseconds = 0;
        if (std::fscanf(file, "%lld", &nanoseconds) == 1) {
            const auto painted =
                std::chrono::steady_clock::time_point(std::chrono::nanoseconds(nanoseconds));
            run.FirstPaintSeconds = std::chrono::duration<double>(painted - start).count();
        }
        std::fclose(file);
    }
    fs::remove_all(scratch);
    return run;
}

void StartUp(benchmark::State &state, const fs::path &program)
{
    double peak = 0;
    double processMs = 0;
    for (auto _ : state) {
        const ChildRun run = RunChild(program, {"STRIDON_QUIT_AFTER_FIRST_PAINT=1"});
        if (run.Status != 0 || run.FirstPaintSeconds <= 0) {
            state.SkipWithError(("cannot run " + program.string()).c_str());
            return;
        }
        state.SetIterationTime(run.FirstPaintSeconds);
        processMs += run.WallSeconds * 1000;
        peak = std::max(peak, run.PeakMiB);
    }
    state.counters["peak_MiB"] = peak;
    state.counters["process_ms"] = processMs / std::max<double>(1, double(state.iterations()));
}

fs::path Stridon2()
{
    return BenchFolder().parent_path() / "src" / "stridon2";
}

fs::path MinimalWidgets()
{
    return BenchFolder() / "bench_MinimalWidgets";
}

void BM_StartUpStridon2(benchmark::State &state)
{
    StartUp(state, Stridon2());
}

void BM_StartUpMinimalWidgets(benchmark::State &state)
{
    StartUp(state, MinimalWidgets());
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Both programs in turn, the order alternating, so that a change in the machine's load
// during the run weighs on both alike: the goal is a ratio of the two.
void BM_StartUpSideBySide(benchmark::State &state)
{
    std::vector<double> minimal;
    std::vector<double> ours;
    double minimalPeak = 0;
    double ourPeak = 0;
    bool oursFirst = false;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            const bool runOurs = (turn == 0) == oursFirst;
            const ChildRun run = RunChild(runOurs ? Stridon2() : MinimalWidgets(),
                                          {"STRIDON_QUIT_AFTER_FIRST_PAINT=1"});
            if (run.Status != 0 || run.FirstPaintSeconds <= 0) {
                state.SkipWithError("cannot run both programs");
                return;
            }
            (runOurs ? ours : minimal).push_back(run.FirstPaintSeconds * 1000);
            (runOurs ? ourPeak : minimalPeak) =
                std::max(runOurs ? ourPeak : minimalPeak, run.PeakMiB);
            if (runOurs)
                state.SetIterationTime(run.FirstPaintSeconds);
        }
        oursFirst = !oursFirst;
    }
    state.counters["minimal_ms"] = Median(minimal);
    state.counters["stridon2_ms"] = Median(ours);
    state.counters["time_ratio"] = Median(ours) / Median(minimal);
    state.counters["minimal_peak_MiB"] = minimalPeak;
    state.counters["stridon2_peak_MiB"] = ourPeak;
    state.counters["extra_peak_MiB"] = ourPeak - minimalPeak;
}

void BM_IdleWithoutDevice(benchmark::State &state)
{
    const char *text = std::getenv("STRIDON_IDLE_MS");
    const int ms = text ? std::atoi(text) : 60000;
    for (auto _ : state) {
        const ChildRun run = RunChild(BenchFolder().parent_path() / "src" / "stridon2",
                                      {"STRIDON_QUIT_AFTER_MS=" + std::to_string(ms)});
        state.SetIterationTime(run.WallSeconds);
        state.counters["cpu_s"] = run.CpuSeconds;
        // Start-up is included, so this overstates the idle share.
        state.counters["cpu_percent_of_wall"] = 100.0 * run.CpuSeconds / run.WallSeconds;
    }
}

} // namespace

BENCHMARK(BM_StartUpMinimalWidgets)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpStridon2)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpSideBySide)->UseManualTime()->Iterations(31)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleWithoutDevice)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
