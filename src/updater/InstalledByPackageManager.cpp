#include "updater/InstalledByPackageManager.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <system_error>

#include <sys/types.h>

bool InstalledByPackageManager(const std::filesystem::path &program,
                               const std::filesystem::path &fileList)
{
    // Read with stdio: the program asks this at start-up, and a C++ stream would set up
    // the standard library's locale machinery (a few hundred KiB) for this one file.
    std::unique_ptr<std::FILE, int (*)(std::FILE *)> list(std::fopen(fileList.c_str(), "re"),
                                                          &std::fclose);
    if (!list)
        return false;
    struct LineBuffer {
        char *Data = nullptr;
        std::size_t Capacity = 0;
        ~LineBuffer() { std::free(Data); }
    } buffer;
    bool found = false;
    for (ssize_t length;
         !found && (length = getline(&buffer.Data, &buffer.Capacity, list.get())) > 0;) {
        std::string_view line(buffer.Data, std::size_t(length));
        if (line.back() == '\n')
            line.remove_suffix(1);
        if (line.empty() || line.front() != '/')
            continue;
        std::error_code ec;
        const std::filesystem::path path(line);
        found = std::filesystem::is_regular_file(path, ec) &&
                std::filesystem::equivalent(path, program, ec);
    }
    return found;
}

bool RunningProgramIsPackaged()
{
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return !ec && InstalledByPackageManager(self);
}
