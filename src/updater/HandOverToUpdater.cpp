/*
 * Writes the updater image carried by the program into the working folder and starts it detached,
 * passing this process's id and program path through the environment. Each stage that fails is
 * logged and returned as its own HandOver value, so a caller can tell a missing image or failed
 * write from a failed start.
 */
#include "updater/HandOverToUpdater.h"

#include "platform/CoreLog.h"
#include "platform/FileIo.h"
#include "updater/StartDetached.h"
#include "updater/UpdateFiles.h"

#include <system_error>
#include <unistd.h>

HandOver HandOverToUpdater(const std::filesystem::path &workFolder, int autoUpgrade,
                           bool updateReady, std::string_view updaterImage, int *startedPid)
{
    // Nothing is written or started unless a download is ready and upgrades are on.
    if (!updateReady || autoUpgrade == 0)
        return HandOver::NotWanted;
    std::error_code folderError;
    std::filesystem::create_directories(workFolder / "tmp", folderError);
    const std::filesystem::path updater = workFolder / UpdaterFileName;
    if (updaterImage.empty()) {
        CoreLog::Report(LogArea::Update, "the program carries no updater");
        return HandOver::WriteFailed;
    }
    if (const FileResult written = FileIo::WriteAtomic(updater, updaterImage, true); !written) {
        CoreLog::Report(LogArea::Update, "the updater was not written: " + written.What);
        return HandOver::WriteFailed;
    }

    std::error_code ec;
    // When /proc/self/exe cannot be read, the updater gets an empty program path, and
    // InstallUpdate then stops with NoProgram.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const int pid = StartDetached(updater, {}, workFolder,
                                  {{UpdaterParentPidVariable, std::to_string(::getpid())},
                                   {UpdaterProgramVariable, ec ? std::string() : self.string()}});
    // The pid is passed back even when the start failed.
    if (startedPid)
        *startedPid = pid;
    if (pid <= 0) {
        CoreLog::Report(LogArea::Update, "the updater " + updater.string() + " did not start");
        return HandOver::StartFailed;
    }
    return HandOver::Started;
}
