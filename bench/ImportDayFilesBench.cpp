// A year of day files (365 binary and 365 text files of 20 periods each, 12 months)
// imported from a drive folder into an empty archive, against copying the same files into
// a local folder and flushing them (cp + sync of the target), in the same run and on the
// same file system. The import's goal is at most 3 times the copy and flush; its count
// of flushes is reported beside it.
#include "app/ProfileFile.h"
#include "archive/ImportDayFiles.h"
#include "archive/StepArchive.h"
#include "platform/FileIo.h"
#include "state/SettingsValues.h"
#include "state/SummaryMissions.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

namespace fs = std::filesystem;

struct DayFile {
    std::string name;
    std::string bytes;
};

const std::vector<DayFile> &YearOfDayFiles()
{
    static const std::vector<DayFile> files = [] {
        std::vector<DayFile> result;
        std::mt19937 random(2015);
        using namespace std::chrono;
        for (sys_days day = sys_days{2015y / January / 1}; day < sys_days{2016y / January / 1};
             day += days{1}) {
            const year_month_day date{day};
            char stem[16];
            std::snprintf(stem, sizeof stem, "%04d%02u%02u", int{date.year()},
                          unsigned{date.month()}, unsigned{date.day()});
            std::string text;
            for (int p = 0; p < 20; ++p) {
                const int start = 360 + p * 45;
                const int length = 1 + static_cast<int>(random() % 40);
                char line[64];
                std::snprintf(line, sizeof line, "%d:%02d~%d:%02d %d\r\n", start / 60, start % 60,
                              (start + length - 1) / 60, (start + length - 1) % 60,
                              1 + static_cast<int>(random() % 4000));
                text += line;
            }
            result.push_back({std::string(stem) + ".txt", text});
            std::string binary(3072, '\0');
            for (int h = 6; h < 22; ++h) {
                for (int m = 0; m < 60; ++m) {
                    const int count = static_cast<int>(random() % 150);
                    const std::size_t at =
                        static_cast<std::size_t>(h / 4) * 512 + (h % 4) * 120 + 2 * m;
                    binary[at] = static_cast<char>(count >> 8);
                    binary[at + 1] = static_cast<char>(count & 0xFF);
                }
            }
            result.push_back({std::string(stem) + ".PSO", binary});
        }
        return result;
    }();
    return files;
}

fs::path BenchFolder()
{
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "stridon-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        return fs::path(pattern);
    }();
    return folder;
}

// Where the device's day files lie: range(0) 0 on the same disk as the archive (their
// deletion then costs that disk's time), 1 in memory (/dev/shm), as a device of its own
// whose deletes do not load the archive's disk.
fs::path DriveFolder(const benchmark::State &state)
{
    std::error_code ec;
    if (state.range(0) == 1 && fs::is_directory("/dev/shm", ec))
        return "/dev/shm/stridon-bench-drive";
    return BenchFolder() / "drive";
}

void FillDrive(const fs::path &drive)
{
    fs::remove_all(drive);
    fs::create_directories(drive);
    for (const DayFile &file : YearOfDayFiles()) {
        std::ofstream out(drive / file.name, std::ios::binary);
        out.write(file.bytes.data(), static_cast<std::streamsize>(file.bytes.size()));
    }
}

void ImportYear(benchmark::State &state)
{
    const fs::path drive = DriveFolder(state);
    const fs::path work = BenchFolder() / "work";
    for (auto _ : state) {
        state.PauseTiming();
        FillDrive(drive);
        fs::remove_all(work);
        fs::create_directories(work);
        ::sync();
        StepArchive archive(work);
        ProfileFile settingsFile(work / "Stridon2.INI");
        SummaryMissions summary;
        SettingsValues settings;
        ImportContext context{archive, settingsFile, summary, settings};
        FileIo::ClearFaults();
        state.ResumeTiming();
        const ImportResult result = ImportDayFiles(drive, context);
        if (result.Files != 730)
            state.SkipWithError("not every file was imported");
        benchmark::DoNotOptimize(result);
    }
    state.counters["files"] = 730;
    state.counters["flushes"] = FileIo::FlushCount();
}

// The same files copied one by one with copy, from a fresh drive into an empty folder.
template <typename CopyFile>
void CopyYear(benchmark::State &state, CopyFile copy, bool syncAfter = false)
{
    const fs::path drive = DriveFolder(state);
    const fs::path local = BenchFolder() / "copies";
    for (auto _ : state) {
        state.PauseTiming();
        FillDrive(drive);
        fs::remove_all(local);
        fs::create_directories(local);
        // What the drive's files left unwritten is not the copy's cost.
        ::sync();
        state.ResumeTiming();
        for (const DayFile &file : YearOfDayFiles())
            copy(drive / file.name, local / file.name);
        if (syncAfter)
            FileIo::SyncFileSystem(local);
    }
}

// cp + sync: copied by the standard library, then the target's file system flushed once.
void CopyYearThenSync(benchmark::State &state)
{
    CopyYear(
        state, [](const fs::path &from, const fs::path &to) { fs::copy_file(from, to); }, true);
}

// Copied the way the import makes its local copies (flushed to disk).
void CopyYearFileIo(benchmark::State &state)
{
    CopyYear(state, [](const fs::path &from, const fs::path &to) { FileIo::Copy(from, to); });
}

// Copied by the standard library, without flushing.
void CopyYearPlain(benchmark::State &state)
{
    CopyYear(state, [](const fs::path &from, const fs::path &to) { fs::copy_file(from, to); });
}

BENCHMARK(ImportYear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(CopyYearThenSync)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();
BENCHMARK(CopyYearFileIo)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(CopyYearPlain)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(BenchFolder(), ec);
    fs::remove_all("/dev/shm/stridon-bench-drive", ec);
    return 0;
}
