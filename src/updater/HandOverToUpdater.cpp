#include "updater/HandOverToUpdater.h"

#include "platform/FileIo.h"
#include "updater/StartDetached.h"
#include "updater/UpdateFiles.h"

#include <system_error>
#include <unistd.h>

HandOver HandOverToUpdater(const std::filesystem::path &workFolder, int autoUpgrade,
                           bool updateReady, std::string_view updaterImage, int *startedPid)
{
    if (!updateReady || autoUpgrade == 0)
        return HandOver::NotWanted;
    std::error_code folderError;
    std::filesystem::create_directories(workFolder / "tmp", folderError);
    const std::filesystem::path updater = workFolder / UpdaterFileName;
    if (updaterImage.empty() || !FileIo::WriteAtomic(updater, updaterImage, true))
        return HandOver::WriteFailed;

    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const int pid = StartDetached(updater, {}, workFolder,
                                  {{UpdaterParentPidVariable, std::to_string(::getpid())},
                                   {UpdaterProgramVariable, ec ? std::string() : self.string()}});
    if (startedPid)
        *startedPid = pid;
    return pid > 0 ? HandOver::Started : HandOver::StartFailed;
}
