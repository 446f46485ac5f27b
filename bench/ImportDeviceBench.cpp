// A vendor-command device's whole memory taken over through the device simulator: 16
// page reads (page 8 empty, then pages 96 to 124 full: 120 hours), and 99 records (the
// last one marked), each into an empty archive.
#include "app/ProfileFile.h"
#include "archive/ImportDevicePages.h"
#include "archive/ImportDeviceRecords.h"
#include "archive/StepArchive.h"
#include "platform/sim/firmware/DeviceSimulator.h"
#include "platform/sim/firmware/SimulatedDevice.h"
#include "state/SettingsValues.h"
#include "state/SummaryMissions.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{

namespace fs = std::filesystem;

// Made once per process by mkdtemp and shared by both benchmarks; if the folder cannot be created
// the run aborts rather than writing elsewhere, and main removes it at the end.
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

std::string PagesMemory()
{
    // 126 pages of 512 bytes, all zero except the even pages 96 to 124: 15 pages of 8 records of
    // 64 bytes, so 120 hours.
    std::string memory(126 * 512, '\0');
    int hour = 0;
    for (int page = 96; page <= 124; page += 2) {
        for (int r = 0; r < 8; ++r, ++hour) {
            const std::size_t at = static_cast<std::size_t>(page) * 512 + r * 64;
            memory[at] = 15;
            // The hour never exceeds 119 here, so this byte is always 5; the day byte runs 1 to 5
            // and the hour byte 0 to 23. For example, page 98 record 1 is hour 9: day byte 1, hour
            // byte 9, at offset 98 * 512 + 64.
            memory[at + 1] = static_cast<char>(5 + hour / (24 * 31));
            memory[at + 2] = static_cast<char>(1 + hour / 24);
            memory[at + 3] = static_cast<char>(hour % 24);
            // Thirty two-byte slots from offset 5; only the first byte of each slot is set.
            for (int k = 0; k < 30; ++k)
                memory[at + 5 + 2 * k] = static_cast<char>(k + r);
        }
    }
    return memory;
}

std::string RecordsMemory()
{
    std::string memory;
    // 99 records of 512 bytes. Record n = 63 gives byte 1 = 2 (n / 62 is 1), byte 2 = 1 + 31 % 31
    // = 1 and byte 3 = 12, because n is odd.
    for (int n = 0; n < 99; ++n) {
        std::string record(512, '\0');
        record[0] = 15;
        record[1] = static_cast<char>(1 + n / 62);
        record[2] = static_cast<char>(1 + (n / 2) % 31);
        record[3] = static_cast<char>((n % 2) * 12);
        // 144 two-byte slots from offset 4 end at byte 291, so byte 292 lies just after them.
        for (int i = 0; i < 144; ++i)
            record[4 + 2 * i] = static_cast<char>(i % 50);
        // Only the last record, n = 98, carries 15 here.
        record[292] = n == 98 ? 15 : 0;
        memory += record;
    }
    return memory;
}

void RunImport(benchmark::State &state, char variant)
{
    const fs::path sim = BenchFolder() / "sim";
    const fs::path work = BenchFolder() / "work";
    SimulatedDevice device;
    device.Name = "q7";
    device.Variant = variant;
    // The device's files are written once; only its memory file is replaced inside the loop.
    WriteSimulatedDevice(sim, device);
    const fs::path memoryFile = sim / "devices" / (variant == 'E' ? "q7.records" : "q7.pages");
    const std::string memory = variant == 'E' ? RecordsMemory() : PagesMemory();
    DeviceSimulator simulator(sim);
    for (auto _ : state) {
        state.PauseTiming();
        // Restored before each iteration, untimed, so every import starts from the same memory and
        // an empty work folder.
        ReplaceSimulatorFile(memoryFile, memory);
        fs::remove_all(work);
        fs::create_directories(work);
        StepArchive archive(work);
        ProfileFile settingsFile(work / "Stridon2.INI");
        SummaryMissions summary;
        SettingsValues settings;
        int pumps = 0;
        ImportContext context{archive, settingsFile, summary, settings, {}, [&pumps] { ++pumps; }};
        // A new handle is opened for each iteration and closed after it; the log is cleared after
        // the open, so it holds only the import's own traffic.
        const int handle = simulator.OpenDevicePath(SimulatedDeviceFile(sim, "q7").string());
        simulator.ClearLog();
        state.ResumeTiming();
        const ImportResult result = variant == 'E' ? ImportDeviceRecords(simulator, handle, context)
                                                   : ImportDevicePages(simulator, handle, context);
        // Timing stops here, so the result check, the counter and the close are not counted as
        // import time.
        state.PauseTiming();
        if (result.Steps == 0)
            state.SkipWithError("nothing was taken over");
        // One less than the log's entries; it is set on every iteration and the last value is the
        // one reported.
        state.counters["reads"] = static_cast<double>(simulator.Log().size() - 1);
        simulator.CloseHandle(handle);
        state.ResumeTiming();
    }
}

void SixteenPages(benchmark::State &state)
{
    RunImport(state, 'A');
}
void NinetyNineRecords(benchmark::State &state)
{
    RunImport(state, 'E');
}

BENCHMARK(SixteenPages)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(NinetyNineRecords)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(BenchFolder(), ec);
    return 0;
}
