// Exactly-once collection, proved on the real program: it runs offscreen on a simulator
// folder and is killed (SIGKILL) before its n-th step, or has its device pulled there and
// plugged in again, for every n of a whole collection of a file device, a paged device
// and a record device. After the program started again, every month file must equal
// the one a clean collection writes, byte for byte, and the counters must agree.
//
// STRIDON_EXACTLY_ONCE_EVERY=1 tries every step (scripts/exactly-once-test); without it
// the test tries the first and the last step of each kind (each kind of write, rename,
// flush, delete and device command; the first only for the pull), so that every kind of
// step is hit in little time.
#include "archive/MonthBuffer.h"
#include "platform/sim/firmware/DeviceMemory.h"
#include "platform/sim/firmware/SimulatedDevice.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace fs = std::filesystem;

namespace
{

enum class Kind { Files, Pages, Records };

const char *KindName(Kind kind)
{
    switch (kind) {
    case Kind::Files:
        return "file device";
    case Kind::Pages:
        return "paged device";
    case Kind::Records:
        return "record device";
    }
    return "";
}

// A text day file's line for a period and its steps.
std::string Line(int startHour, int startMinute, int endHour, int endMinute, int steps)
{
    char text[64];
    std::snprintf(text, sizeof text, "%d:%02d~%d:%02d %d\n", startHour, startMinute, endHour,
                  endMinute, steps);
    return text;
}

std::string BinaryDayFile(int seed)
{
    std::string bytes(3072, '\0');
    for (int h = 0; h < 24; h += 5) {
        for (int m = seed % 7; m < 60; m += 11) {
            const int steps = 20 + (seed * 13 + h * 7 + m) % 90;
            const std::size_t at = static_cast<std::size_t>(h / 4) * 512 + (h % 4) * 120 + 2 * m;
            bytes[at] = static_cast<char>(steps >> 8);
            bytes[at + 1] = static_cast<char>(steps & 0xFF);
        }
    }
    return bytes;
}

// Hours spread over fourteen months from January 2015, with steps on every second minute.
std::vector<HourSteps> DeviceHours(int count)
{
    std::vector<HourSteps> hours;
    for (int n = 0; n < count; ++n) {
        HourSteps hour;
        const int month = n * 14 / count;
        hour.Year = 2015 + month / 12;
        hour.Month = 1 + month % 12;
        hour.Day = 1 + (n * 3) % 27;
        hour.Hour = n % 2 == 0 ? 7 + n % 5 : 13 + n % 7;
        for (int m = 0; m < 60; m += 2)
            hour.Minutes[m] = static_cast<uint16_t>(10 + (n * 17 + m) % 60);
        hours.push_back(hour);
    }
    // Sorted by time, as a device records them.
    std::sort(hours.begin(), hours.end(), [](const HourSteps &a, const HourSteps &b) {
        return std::tie(a.Year, a.Month, a.Day, a.Hour) < std::tie(b.Year, b.Month, b.Day, b.Hour);
    });
    hours.erase(std::unique(hours.begin(), hours.end(),
                            [](const HourSteps &a, const HourSteps &b) {
                                return a.Year == b.Year && a.Month == b.Month && a.Day == b.Day &&
                                       a.Hour == b.Hour;
                            }),
                hours.end());
    return hours;
}

struct RunResult {
    bool Exited = false; // ended by itself
    int Signal = 0;      // the signal that ended it
    bool TimedOut = false;
};

// The counters the settings file holds.
struct Counters {
    std::map<std::string, std::string> Values;
    bool operator==(const Counters &) const = default;
};

std::string Describe(const Counters &counters)
{
    std::string text;
    for (const auto &[key, value] : counters.Values)
        text += key + "=" + value + " ";
    return text;
}

// One try: a working folder and a simulator folder holding the device.
class Scenario
{
public:
    explicit Scenario(Kind kind) : m_kind(kind)
    {
        work.Write("Stridon2.INI", "[Advance]\nAutoUpgrade=0\nAutoConfirm=1\n"
                                   "[Personal]\nHeight=170\nWeight_g=65000\nStepSize=70\n"
                                   "[Mission]\nA_Mode=0\nA_Status=1\nA_Goes=999999999.0\n"
                                   "B_Mode=1\nB_Status=1\nB_Goes=999999999.0\n"
                                   "[Summary]\nTotalSteps=1000\nTotalPeriod=100\n");
        // A month file from before, which the collection adds to.
        MonthBuffer before;
        before.SetCell(5, 600, 77);
        std::string bytes(MonthBuffer::FileSize, '\0');
        before.ToBytes(reinterpret_cast<unsigned char *>(bytes.data()));
        work.Write("Data/Pasu201503.BIN", bytes);

        if (kind == Kind::Files) {
            // Six months of text and binary day files.
            for (int month = 1; month <= 6; ++month) {
                for (int day : {3, 14, 28}) {
                    char name[32];
                    std::snprintf(name, sizeof name, "2015%02d%02d.txt", month, day);
                    sim.Write(std::string("drives/E/") + name,
                              Line(8, day, 8, day + 20, 700 + month * day) +
                                  Line(18, 0, 18, 0, 5 + day) +
                                  Line(23, 50, 0, 9, 40 + month)); // across midnight
                    std::snprintf(name, sizeof name, "2015%02d%02d.PSO", month, day + 1);
                    sim.Write(std::string("drives/E/") + name, BinaryDayFile(month * 31 + day));
                }
            }
            sim.Write("drives/E/CLOCK.TXT", "Sped=6\n");
            return;
        }
        SimulatedDevice device;
        device.Name = kind == Kind::Pages ? "watch" : "q7e";
        device.Drive = kind == Kind::Pages ? 'G' : 0;
        device.Variant = kind == Kind::Pages ? 'A' : 'E';
        const auto hours = DeviceHours(kind == Kind::Pages ? 110 : 90);
        EXPECT_TRUE(WriteSimulatedDevice(sim.Path(), device));
        EXPECT_TRUE(WriteDeviceMemory(sim.Path(), device, hours));
    }

    RunResult Run(const std::map<std::string, std::string> &hooks, const std::string &log)
    {
        std::vector<std::string> variables;
        for (char **e = environ; *e; ++e) {
            const std::string entry = *e;
            if (!entry.starts_with("STRIDON_"))
                variables.push_back(entry);
        }
        variables.push_back("QT_QPA_PLATFORM=offscreen");
        variables.push_back("STRIDON_SIMULATOR=" + sim.Path().string());
        variables.push_back("STRIDON_UNATTENDED=1");
        for (const auto &[name, value] : hooks)
            variables.push_back(name + "=" + value);
        std::vector<char *> envp;
        for (std::string &v : variables)
            envp.push_back(v.data());
        envp.push_back(nullptr);
        const std::string logPath = (sim / log).string();
        const std::string folder = work.Path().string();

        const pid_t pid = ::fork();
        if (pid == 0) {
            const int out = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (out >= 0) {
                ::dup2(out, 1);
                ::dup2(out, 2);
            }
            if (::chdir(folder.c_str()) != 0)
                ::_exit(126);
            char program[] = STRIDON_PROGRAM;
            char *argv[] = {program, nullptr};
            ::execve(program, argv, envp.data());
            ::_exit(127);
        }
        RunResult result;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        int status = 0;
        for (;;) {
            const pid_t done = ::waitpid(pid, &status, WNOHANG);
            if (done == pid)
                break;
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                result.TimedOut = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        result.Exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        result.Signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        return result;
    }

    std::map<std::string, std::string> MonthFiles() const
    {
        std::map<std::string, std::string> files;
        std::error_code ec;
        for (const auto &entry : fs::directory_iterator(work / "Data", ec)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("Pasu") && name.ends_with(".BIN"))
                files[name] = TempDir::Read(entry.path());
        }
        return files;
    }

    Counters SavedCounters() const
    {
        Counters counters;
        std::ifstream in(work / "Stridon2.INI");
        std::string line;
        while (std::getline(in, line)) {
            for (const char *key : {"TotalSteps=", "TotalPeriod=", "A_CurSteps=", "A_CurPeriodM=",
                                    "B_CurSteps=", "B_CurPeriodM="}) {
                if (line.starts_with(key))
                    counters.Values[key] = line.substr(std::strlen(key));
            }
        }
        return counters;
    }

    // What the device still holds for the program: day files, or memory.
    std::string DeviceLeft() const
    {
        std::string left;
        std::error_code ec;
        if (m_kind == Kind::Files) {
            for (const char *folder : {"drives/E", "pulled/drives/E"}) {
                for (const auto &entry : fs::directory_iterator(sim / folder, ec)) {
                    const std::string name = entry.path().filename().string();
                    if (name.ends_with(".txt") || name.ends_with(".PSO"))
                        left += name + " ";
                }
            }
            return left;
        }
        const fs::path memory =
            sim / (m_kind == Kind::Pages ? "devices/watch.pages" : "devices/q7e.records");
        const auto size = fs::file_size(memory, ec);
        return ec || size != 0 ? "memory of " + std::to_string(size) + " bytes" : "";
    }

    // The device counts on while it still holds what was taken, or afresh once it let go:
    // a text day file gets a line at 21:00, a binary one a minute at 2:30, the memory an
    // hour in March 2016.
    void Grow()
    {
        if (m_kind == Kind::Files) {
            const fs::path text = sim / "drives/E/20150103.txt";
            const fs::path binary = sim / "drives/E/20150104.PSO";
            std::string bytes = fs::exists(text) ? TempDir::Read(text) : "";
            sim.Write("drives/E/20150103.txt", bytes + Line(21, 0, 21, 4, 123));
            bytes = fs::exists(binary) ? TempDir::Read(binary) : std::string(3072, '\0');
            bytes[300] = 0; // 2:30, as BinaryDayFile lays it out
            bytes[301] = 55;
            sim.Write("drives/E/20150104.PSO", bytes);
            return;
        }
        SimulatedDevice device;
        device.Name = m_kind == Kind::Pages ? "watch" : "q7e";
        device.Drive = m_kind == Kind::Pages ? 'G' : 0;
        device.Variant = m_kind == Kind::Pages ? 'A' : 'E';
        std::vector<HourSteps> hours;
        if (DeviceLeft() != "")
            hours = DeviceHours(m_kind == Kind::Pages ? 110 : 90);
        HourSteps added;
        added.Year = 2016;
        added.Month = 3;
        added.Day = 5;
        added.Hour = 10;
        for (int m = 0; m < 60; m += 3)
            added.Minutes[m] = static_cast<uint16_t>(30 + m);
        hours.push_back(added);
        EXPECT_TRUE(WriteDeviceMemory(sim.Path(), device, hours));
    }

    std::vector<std::string> Steps(const std::string &log) const
    {
        std::vector<std::string> steps;
        std::ifstream in(sim / log);
        std::string line;
        while (std::getline(in, line))
            steps.push_back(line.substr(line.find(' ') + 1));
        return steps;
    }

    TempDir work;
    TempDir sim;

private:
    Kind m_kind;
};

// The kind of a step: what it does, to which kind of file (digits left out).
std::string StepKind(const std::string &step)
{
    std::string kind;
    const auto slash = step.rfind('/');
    const std::string verb = step.substr(0, step.find('/'));
    const std::string name = slash == std::string::npos ? "" : step.substr(slash + 1);
    for (const char c : verb + name)
        kind.push_back(std::isdigit(static_cast<unsigned char>(c)) ? '#' : c);
    return kind;
}

// The steps to try: all, or the first (and with `lastToo` the last) of each kind.
std::vector<int> Chosen(const std::vector<std::string> &steps, int first, int last,
                        bool lastToo = true)
{
    std::vector<int> chosen;
    const char *every = std::getenv("STRIDON_EXACTLY_ONCE_EVERY");
    if (every && std::atoi(every) > 0) {
        for (int n = first; n <= last; n += std::atoi(every))
            chosen.push_back(n);
        return chosen;
    }
    std::map<std::string, std::pair<int, int>> kinds;
    for (int n = first; n <= last; ++n) {
        const std::string kind = StepKind(steps[static_cast<std::size_t>(n - 1)]);
        auto found = kinds.find(kind);
        if (found == kinds.end())
            kinds[kind] = {n, n};
        else
            found->second.second = n;
    }
    std::set<int> unique;
    for (const auto &[kind, span] : kinds) {
        unique.insert(span.first);
        if (lastToo)
            unique.insert(span.second);
    }
    return {unique.begin(), unique.end()};
}

// "file device killed before step 12 (rename /…/Data/.Pasu201501.BIN.new)".
std::string StepTried(Kind kind, const char *done, const std::vector<std::string> &steps, int n)
{
    return std::string(KindName(kind)) + " " + done + " before step " + std::to_string(n) + " (" +
           steps[static_cast<std::size_t>(n - 1)] + ")";
}

// Runs one collection and kills the program before step n.
void KillAt(Scenario &scenario, int n)
{
    const RunResult killed = scenario.Run(
        {{"STRIDON_STOP_AT_STEP", std::to_string(n)}, {"STRIDON_QUIT_AFTER_RUNS", "1"}},
        "killed.log");
    EXPECT_EQ(killed.Signal, SIGKILL) << TempDir::Read(scenario.sim / "killed.log");
}

struct Reference {
    std::map<std::string, std::string> Months;
    Counters Saved;
    std::vector<std::string> Steps;
    int FirstOfRun = 0; // the first step that takes data
};

class ExactlyOnce : public ::testing::TestWithParam<Kind>
{
protected:
    // A clean collection, and the steps it takes.
    Reference Clean()
    {
        Scenario clean(GetParam());
        const RunResult run = clean.Run({{"STRIDON_STEP_LOG", (clean.sim / "steps.log").string()},
                                         {"STRIDON_QUIT_AFTER_RUNS", "1"}},
                                        "clean.log");
        EXPECT_TRUE(run.Exited) << TempDir::Read(clean.sim / "clean.log");
        Reference reference;
        reference.Months = clean.MonthFiles();
        reference.Saved = clean.SavedCounters();
        reference.Steps = clean.Steps("steps.log");
        EXPECT_EQ(clean.DeviceLeft(), "");
        for (std::size_t i = 0; i < reference.Steps.size(); ++i) {
            const std::string &step = reference.Steps[i];
            const bool takes = step.starts_with("append to") ||
                               step.starts_with("device command FE 02") ||
                               step.starts_with("device command FE 04");
            if (takes) {
                reference.FirstOfRun = static_cast<int>(i) + 1;
                break;
            }
        }
        EXPECT_GT(reference.FirstOfRun, 0);
        // The clean run took everything once: the totals grew by what the device held.
        EXPECT_GT(reference.Months.size(), 5u);
        return reference;
    }

    // Starts the program again after a kill, with `hooks`, until its collection ended.
    RunResult StartAgain(Scenario &scenario, std::map<std::string, std::string> hooks,
                         const std::string &log)
    {
        // A file device whose day files are all gone, killed before it got its marker, is
        // no longer found: the program then only recovers at its start.
        const bool found = scenario.DeviceLeft() != "" || GetParam() != Kind::Files ||
                           fs::exists(scenario.sim / "drives/E/VUDEVAZO.DAT");
        hooks[found ? "STRIDON_QUIT_AFTER_RUNS" : "STRIDON_QUIT_AFTER_MS"] = found ? "1" : "3000";
        return scenario.Run(hooks, log);
    }

    // The archive and the counters equal the clean collection's.
    void ExpectLikeClean(const Scenario &scenario, const Reference &reference,
                         const std::string &what, int &lost)
    {
        const auto months = scenario.MonthFiles();
        bool same = months.size() == reference.Months.size();
        for (const auto &[name, bytes] : reference.Months) {
            const auto found = months.find(name);
            if (found == months.end() || found->second != bytes) {
                same = false;
                ADD_FAILURE() << what << ": " << name << " differs from the clean collection";
            }
        }
        EXPECT_EQ(months.size(), reference.Months.size()) << what;
        const Counters saved = scenario.SavedCounters();
        EXPECT_EQ(saved, reference.Saved)
            << what << ": " << Describe(saved) << "instead of " << Describe(reference.Saved);
        EXPECT_EQ(scenario.DeviceLeft(), "") << what;
        if (!same || !(saved == reference.Saved))
            ++lost;
    }
};

TEST_P(ExactlyOnce, KilledAtAnyStepThenStartedAgain)
{
    const Reference reference = Clean();
    const int total = static_cast<int>(reference.Steps.size());
    ASSERT_GT(total, 20);
    const std::vector<int> points = Chosen(reference.Steps, 1, total);
    int differing = 0;
    for (const int n : points) {
        const std::string what = StepTried(GetParam(), "killed", reference.Steps, n);
        SCOPED_TRACE(what);
        Scenario scenario(GetParam());
        KillAt(scenario, n);
        const RunResult again = StartAgain(scenario, {}, "again.log");
        ASSERT_TRUE(again.Exited) << TempDir::Read(scenario.sim / "again.log");
        ExpectLikeClean(scenario, reference, what, differing);
    }
    std::printf("%s: %zu kill points of %d steps, %d with steps lost or doubled\n",
                KindName(GetParam()), points.size(), total, differing);
}

TEST_P(ExactlyOnce, KilledAgainWhileFinishingAKilledCollection)
{
    // Killed once with the journal durable (the months half renamed into place, or the
    // device half emptied), then killed again at a step of the start that finishes the
    // collection, then started a third time: still exactly once.
    const Reference reference = Clean();
    const int total = static_cast<int>(reference.Steps.size());
    int firstRename = 0;
    int lastRename = 0;
    for (int n = 1; n <= total; ++n) {
        const std::string &step = reference.Steps[static_cast<std::size_t>(n - 1)];
        if (step.starts_with("rename") && step.find("Pasu") != std::string::npos) {
            firstRename = firstRename ? firstRename : n;
            lastRename = n;
        }
    }
    ASSERT_GT(firstRename, 0);
    ASSERT_LT(lastRename, total);
    int tried = 0;
    int differing = 0;
    for (const int first : {firstRename, lastRename + 1}) {
        // The steps of the start that finishes what the first kill left.
        Scenario probe(GetParam());
        probe.Run({{"STRIDON_STOP_AT_STEP", std::to_string(first)}}, "killed.log");
        const RunResult finished = StartAgain(
            probe, {{"STRIDON_STEP_LOG", (probe.sim / "finish.log").string()}}, "again.log");
        ASSERT_TRUE(finished.Exited) << TempDir::Read(probe.sim / "again.log");
        ExpectLikeClean(probe, reference, "finished once", differing);
        const std::vector<std::string> finishing = probe.Steps("finish.log");
        ASSERT_FALSE(finishing.empty());
        for (const int second : Chosen(finishing, 1, static_cast<int>(finishing.size()), false)) {
            const std::string what = StepTried(GetParam(), "killed", reference.Steps, first) +
                                     ", then before step " + std::to_string(second) +
                                     " of the next start (" +
                                     finishing[static_cast<std::size_t>(second - 1)] + ")";
            SCOPED_TRACE(what);
            Scenario scenario(GetParam());
            scenario.Run({{"STRIDON_STOP_AT_STEP", std::to_string(first)}}, "killed.log");
            const RunResult killedAgain = StartAgain(
                scenario, {{"STRIDON_STOP_AT_STEP", std::to_string(second)}}, "killed-again.log");
            EXPECT_EQ(killedAgain.Signal, SIGKILL)
                << TempDir::Read(scenario.sim / "killed-again.log");
            const RunResult third = StartAgain(scenario, {}, "third.log");
            ASSERT_TRUE(third.Exited) << TempDir::Read(scenario.sim / "third.log");
            ExpectLikeClean(scenario, reference, what, differing);
            ++tried;
        }
    }
    std::printf("%s: %d second kill points while finishing, %d with steps lost or doubled\n",
                KindName(GetParam()), tried, differing);
}

TEST_P(ExactlyOnce, PulledAtAnyStepThenPluggedInAgain)
{
    const Reference reference = Clean();
    const int total = static_cast<int>(reference.Steps.size());
    const std::vector<int> points = Chosen(reference.Steps, reference.FirstOfRun, total, false);
    int differing = 0;
    for (const int n : points) {
        const std::string what = StepTried(GetParam(), "pulled", reference.Steps, n);
        SCOPED_TRACE(what);
        Scenario scenario(GetParam());
        // The run that lost its device, and the one after it was plugged in again.
        const RunResult run = scenario.Run(
            {{"STRIDON_PULL_AT_STEP", std::to_string(n)}, {"STRIDON_QUIT_AFTER_RUNS", "2"}},
            "pulled.log");
        ASSERT_TRUE(run.Exited) << TempDir::Read(scenario.sim / "pulled.log");
        ExpectLikeClean(scenario, reference, what, differing);
    }
    std::printf("%s: %zu pull points of %d steps, %d with steps lost or doubled\n",
                KindName(GetParam()), points.size(), total - reference.FirstOfRun + 1, differing);
}

TEST_P(ExactlyOnce, KilledBeforeTheDeviceIsEmptiedThenGrown)
{
    // The archive holds the collection, the device still holds what it took: killed
    // after the journal named the change and before the device let go of its data.
    // The device then counts on before the program starts again; that start must take
    // only what the device added.
    const Reference reference = Clean();
    const int total = static_cast<int>(reference.Steps.size());
    int committed = 0;
    int lastErase = 0;
    for (int n = 1; n <= total; ++n) {
        const std::string &step = reference.Steps[static_cast<std::size_t>(n - 1)];
        if (step.starts_with("rename") && step.ends_with(".Stridon2.journal.new"))
            committed = n;
        const bool erase =
            (step.starts_with("remove") && step.find("/drives/") != std::string::npos) ||
            step.starts_with("device command");
        if (committed > 0 && erase)
            lastErase = n;
    }
    ASSERT_GT(committed, 0);
    ASSERT_GT(lastErase, committed);

    // What a clean collection and one after the growth leave.
    Scenario grownClean(GetParam());
    ASSERT_TRUE(grownClean.Run({{"STRIDON_QUIT_AFTER_RUNS", "1"}}, "clean.log").Exited);
    grownClean.Grow();
    ASSERT_TRUE(StartAgain(grownClean, {}, "grown.log").Exited)
        << TempDir::Read(grownClean.sim / "grown.log");
    Reference grown;
    grown.Months = grownClean.MonthFiles();
    grown.Saved = grownClean.SavedCounters();
    ASSERT_NE(grown.Saved, reference.Saved) << "the growth was taken";

    int differing = 0;
    const std::vector<int> points = Chosen(reference.Steps, committed + 1, lastErase);
    for (const int n : points) {
        const std::string what = StepTried(GetParam(), "killed", reference.Steps, n);
        SCOPED_TRACE(what);
        Scenario scenario(GetParam());
        KillAt(scenario, n);
        scenario.Grow();
        const RunResult again = StartAgain(scenario, {}, "again.log");
        ASSERT_TRUE(again.Exited) << TempDir::Read(scenario.sim / "again.log");
        ExpectLikeClean(scenario, grown, what + ", then grown", differing);
    }
    std::printf("%s: %zu kill points between the commit and the device's erase, %d with steps "
                "lost or doubled\n",
                KindName(GetParam()), points.size(), differing);
}

INSTANTIATE_TEST_SUITE_P(DeviceKinds, ExactlyOnce,
                         ::testing::Values(Kind::Files, Kind::Pages, Kind::Records),
                         [](const ::testing::TestParamInfo<Kind> &param) {
                             switch (param.param) {
                             case Kind::Files:
                                 return std::string("FileDevice");
                             case Kind::Pages:
                                 return std::string("PagedDevice");
                             case Kind::Records:
                                 return std::string("RecordDevice");
                             }
                             return std::string();
                         });

} // namespace
