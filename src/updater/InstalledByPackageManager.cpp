#include "updater/InstalledByPackageManager.h"

#include <fstream>
#include <string>
#include <system_error>

bool InstalledByPackageManager(const std::filesystem::path &program,
                               const std::filesystem::path &fileList)
{
    std::ifstream list(fileList);
    std::string line;
    while (std::getline(list, line)) {
        if (line.empty() || line.front() != '/')
            continue;
        std::error_code ec;
        if (std::filesystem::is_regular_file(line, ec) &&
            std::filesystem::equivalent(line, program, ec))
            return true;
    }
    return false;
}

bool RunningProgramIsPackaged()
{
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return !ec && InstalledByPackageManager(self);
}
