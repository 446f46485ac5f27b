/*
 * Writes the updater image to a file in the work folder and starts it detached, passing this
 * process's id and its executable path as the two named variables. It does this only when an
 * update is ready and automatic upgrade is not 0.
 */
#include "app/HandOverToUpdater.h"

#include "app/FileIo.h"
#include "app/StartDetached.h"
#include "app/UpdateFiles.h"

#include <system_error>
#include <unistd.h>

HandOver HandOverToUpdater(const WorkPaths &paths, int autoUpgrade, bool updateReady,
                           std::string_view updaterImage, int *startedPid)
{
    if (!updateReady || autoUpgrade == 0)
        return HandOver::NotWanted;
    MakeWorkSubfolder(paths.WorkFolder, "tmp");
    const std::filesystem::path updater = WorkFile(paths.WorkFolder, UpdaterFileName);
    if (updaterImage.empty() || !FileIo::WriteAtomic(updater, updaterImage, true))
        return HandOver::WriteFailed;

    std::error_code ec;
    // When /proc/self/exe cannot be read, the program value is passed empty and the updater is
    // still started.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const int pid = StartDetached(updater, {}, paths.WorkFolder,
                                  {{UpdaterParentPidVariable, std::to_string(::getpid())},
                                   {UpdaterProgramVariable, ec ? std::string() : self.string()}});
    if (startedPid)
        *startedPid = pid;
    return pid > 0 ? HandOver::Started : HandOver::StartFailed;
}
