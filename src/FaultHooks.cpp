#include "FaultHooks.h"

#include "app/DialogService.h"
#include "app/ShellHooks.h"
#include "platform/FileIo.h"
#include "platform/FolderListing.h"
#include "platform/Hotplug.h"
#include "platform/PlatformLayer.h"
#include "platform/StepWatch.h"

#include <QCoreApplication>
#include <QTimer>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{

int Number(const char *name)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : -1;
}

// Moves every drive folder and device file of the simulator between its place and
// "pulled": the device is unplugged, or plugged in again.
void MoveDevices(const fs::path &simulator, bool pull)
{
    std::error_code ec;
    const fs::path aside = simulator / "pulled";
    for (const char *folder : {"drives", "devices"}) {
        const fs::path from = pull ? simulator / folder : aside / folder;
        const fs::path to = pull ? aside / folder : simulator / folder;
        fs::create_directories(to, ec);
        // Listed first: renaming entries away while the folder is read may skip some.
        std::vector<fs::directory_entry> entries;
        FolderListing::Read(from, entries);
        for (const auto &entry : entries) {
            const fs::path path = entry.path();
            // A device's memory stays where it is; only its presence changes.
            if (std::string(folder) == "devices" && path.extension() != ".ini")
                continue;
            fs::rename(path, to / path.filename(), ec);
        }
    }
}

struct FaultState {
    int StopAt = -1;
    int PullAt = -1;
    int LogFd = -1;
    fs::path Simulator;
    bool Pulled = false;
};

} // namespace

void InstallFaultHooks(PlatformLayer &platform)
{
    if (qEnvironmentVariableIntValue("STRIDON_UNATTENDED") != 0)
        DialogService::SetUnattended(true);
    if (const int writes = Number("STRIDON_DISK_FULL_AFTER_WRITES"); writes >= 0)
        FileIo::DiskFullAfter(writes);

    auto state = std::make_shared<FaultState>();
    state->StopAt = Number("STRIDON_STOP_AT_STEP");
    state->PullAt = Number("STRIDON_PULL_AT_STEP");
    state->Simulator = qEnvironmentVariable("STRIDON_SIMULATOR").toStdString();
    if (const QString log = qEnvironmentVariable("STRIDON_STEP_LOG"); !log.isEmpty())
        state->LogFd =
            ::open(log.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (state->StopAt > 0 || state->PullAt > 0 || state->LogFd >= 0) {
        StepWatch::Install([state](int number, std::string_view what) {
            if (state->LogFd >= 0) {
                const std::string line = std::to_string(number) + " " + std::string(what) + "\n";
                // One write per line: a kill never leaves half a line.
                [[maybe_unused]] const ssize_t n = ::write(state->LogFd, line.data(), line.size());
            }
            if (number == state->StopAt)
                ::raise(SIGKILL);
            if (number == state->PullAt && !state->Simulator.empty()) {
                MoveDevices(state->Simulator, true);
                state->Pulled = true;
            }
        });
    }

    const int quitAfter = Number("STRIDON_QUIT_AFTER_RUNS");
    if (quitAfter <= 0 && state->PullAt <= 0)
        return;
    Hotplug *changes = &platform.Changes();
    auto runs = std::make_shared<int>(0);
    ShellHooks::Install(&ShellHooks::CollectionEnded, [state, runs, quitAfter, changes] {
        ++*runs;
        if (quitAfter > 0 && *runs >= quitAfter) {
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
            return;
        }
        if (!state->Pulled)
            return;
        // Plugged in again once the run is over: the removal is noticed first, then the
        // arrival, as the desktop would report them.
        state->Pulled = false;
        QTimer::singleShot(0, qApp, [state, changes, runs, quitAfter] {
            changes->CheckNow();
            MoveDevices(state->Simulator, false);
            const int before = *runs;
            changes->CheckNow();
            // The arrival runs its collection at once; a disk that is no device any more
            // (its day files all taken, its marker never written) gives none.
            if (quitAfter > 0 && *runs == before)
                QCoreApplication::exit(0);
        });
    });
}
