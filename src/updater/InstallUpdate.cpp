#include "updater/InstallUpdate.h"

#include "platform/FileIo.h"
#include "platform/ReadWholeFile.h"
#include "updater/FailedAtStart.h"
#include "updater/IsCompleteProgram.h"
#include "updater/RefusedBuild.h"
#include "updater/StartDetached.h"
#include "updater/UpdateFiles.h"
#include "updater/checks/ReadBuildStamp.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <thread>
#include <utility>

namespace
{

// False when the file cannot be read to its end (a read error, or a folder in the
// file's place).
bool ReadAll(const std::filesystem::path &path, std::string &bytes)
{
    auto read = ReadWholeFile(path);
    if (!read)
        return false;
    bytes = std::move(*read);
    return true;
}

// Ended means gone, or a zombie that only waits to be collected by its parent.
bool ProcessEnded(int pid)
{
    if (pid <= 0)
        return true;
    if (::kill(pid, 0) != 0 && errno == ESRCH)
        return true;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return false;
    const auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() &&
           (line[close + 2] == 'Z' || line[close + 2] == 'X');
}

// Appends a line to the updater's log.
void Log(const UpdateJob &job, const std::string &what)
{
    std::error_code ec;
    std::filesystem::create_directories(job.workFolder / "tmp", ec);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    FileIo::Append(job.workFolder / UpdaterLogName, stamp + (" " + what + "\n"));
}

UpdateResult Fail(const UpdateJob &job, UpdateResult result, const std::string &what)
{
    Log(job, what);
    return result;
}

// The program file written whole. A write can fail after its rename, when the folder
// cannot be flushed: the bytes are then the program all the same, and what follows must
// go on from there.
struct ProgramWrite {
    FileResult Result;
    bool InPlace = false;
};

ProgramWrite WriteProgram(const std::filesystem::path &program, std::string_view bytes)
{
    ProgramWrite write{FileIo::WriteAtomic(program, bytes, true)};
    std::string now;
    write.InPlace = write.Result || (ReadAll(program, now) && now == bytes);
    return write;
}

// ", but its folder could not be flushed (...)" after a write that is in place but was
// not flushed; empty after one that was.
std::string NotFlushed(const ProgramWrite &write)
{
    return write.Result ? std::string()
                        : ", but its folder could not be flushed (" + write.Result.What + ")";
}

// Starts the program in the working folder, without the hand-over variables. The process
// id, or -1.
int StartProgram(const UpdateJob &job)
{
    return StartDetached(job.program, {}, job.workFolder, {},
                         {UpdaterParentPidVariable, UpdaterProgramVariable});
}

// The new program cannot run: the old one takes its place again and is started, so that
// the user is left with a program that runs, and the new build is not fetched again.
UpdateResult PutBackOldProgram(const UpdateJob &job, const std::string &oldProgram,
                               const std::string &newProgram, const std::string &why)
{
    const ProgramWrite restored = WriteProgram(job.program, oldProgram);
    if (const std::optional<uint32_t> stamp = FindBuildStamp(newProgram))
        RefuseBuild(job.workFolder, *stamp);
    if (!restored.InPlace)
        return Fail(job, UpdateResult::StartFailed,
                    why + "; the old program could not be put back (" + restored.Result.What +
                        "): it is kept as " + BackupPath(job.program).string());
    const bool started = StartProgram(job) > 0;
    return Fail(job, UpdateResult::StartFailed,
                why + "; the old program was put back" + NotFlushed(restored) +
                    (started ? " and started" : "; it did not start either"));
}

} // namespace

std::filesystem::path BackupPath(const std::filesystem::path &program)
{
    std::filesystem::path backup = program;
    backup += ".bak";
    return backup;
}

UpdateJob UpdateJobFromEnvironment(const std::filesystem::path &workFolder)
{
    UpdateJob job;
    job.workFolder = workFolder;
    if (const char *program = std::getenv(UpdaterProgramVariable))
        job.program = program;
    if (const char *pid = std::getenv(UpdaterParentPidVariable))
        job.parentPid = std::atoi(pid);
    return job;
}

UpdateResult InstallUpdate(const UpdateJob &job)
{
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + job.waitLimit;
    while (!ProcessEnded(job.parentPid)) {
        if (steady_clock::now() >= deadline)
            return Fail(job, UpdateResult::ParentStillRunning,
                        "the program (process " + std::to_string(job.parentPid) +
                            ") did not end; nothing was changed");
        std::this_thread::sleep_for(milliseconds(50));
    }

    std::string oldProgram;
    if (job.program.empty() || !job.program.is_absolute() ||
        !std::filesystem::is_regular_file(job.program) || !ReadAll(job.program, oldProgram))
        return Fail(job, UpdateResult::NoProgram,
                    "no readable program file \"" + job.program.string() +
                        "\"; nothing was changed");

    const std::filesystem::path download = job.workFolder / DownloadFileName();
    std::string newProgram;
    if (!std::filesystem::is_regular_file(download) || !ReadAll(download, newProgram))
        return Fail(job, UpdateResult::NoDownload,
                    "no downloaded program " + DownloadFileName() + "; nothing was changed");
    if (!IsCompleteProgram(newProgram))
        return Fail(job, UpdateResult::IncompleteDownload,
                    DownloadFileName() + " is not a complete program; nothing was changed");
    // The download waited in the working folder until now: prove it again.
    std::string signature;
    if (!ReadAll(job.workFolder / DownloadSignatureName(), signature))
        return Fail(job, UpdateResult::BadSignature,
                    "no signature " + DownloadSignatureName() + "; nothing was changed");
    if (!job.verifySignature || !job.verifySignature(newProgram, signature))
        return Fail(job, UpdateResult::BadSignature,
                    "the signature of " + DownloadFileName() +
                        " does not verify; nothing was changed");

    const std::filesystem::path backup = BackupPath(job.program);
    const ProgramWrite saved = WriteProgram(backup, oldProgram);
    if (!saved.InPlace)
        return Fail(job, UpdateResult::BackupFailed,
                    "cannot write the backup (" + saved.Result.What + "); nothing was changed");
    // In place but maybe not on the disk: the program is not replaced on a disk that
    // fails. The copy stays; it is the program as it still is.
    if (!saved.Result)
        return Fail(job, UpdateResult::BackupFailed,
                    "cannot make the backup durable (" + saved.Result.What +
                        "); the program is unchanged, and " + backup.string() +
                        " holds a copy of it");
    const ProgramWrite replaced = WriteProgram(job.program, newProgram);
    if (!replaced.InPlace)
        return Fail(job, UpdateResult::ReplaceFailed,
                    "cannot replace the program (" + replaced.Result.What +
                        "); the old program stays");
    // In place though not flushed, the new program is started and watched all the same:
    // one that cannot run here must not be left as the program.
    if (!replaced.Result)
        Log(job, "the new program is in place" + NotFlushed(replaced));

    const int pid = StartProgram(job);
    if (pid < 0)
        return PutBackOldProgram(job, oldProgram, newProgram, "the new program did not start");
    // Started is not yet running: a build whose libraries are missing ends at once.
    if (const std::string failure = FailedAtStart(pid, job.settleTime); !failure.empty())
        return PutBackOldProgram(job, oldProgram, newProgram,
                                 "the new program ended at once (" + failure + ")");
    FileIo::Remove(download);
    FileIo::Remove(job.workFolder / DownloadSignatureName());
    return UpdateResult::Installed;
}
