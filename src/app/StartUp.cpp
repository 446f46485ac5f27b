#include "app/StartUp.h"

#include "state/UpdateReady.h"

#include <system_error>

bool StartUp(WorkPaths &paths)
{
    std::error_code ec;
    const std::filesystem::path current = std::filesystem::current_path(ec);
    if (ec || current.empty())
        return false;
    paths = MakeWorkPaths(current);
    UpdateReady = false;
    return true;
}

FileResult EnterWorkFolder(const std::filesystem::path &folder)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
        return FileResult::Failed("create", folder.string(), ec);
    std::filesystem::current_path(folder, ec);
    if (ec)
        return FileResult::Failed("enter", folder.string(), ec);
    return FileResult::Done();
}
