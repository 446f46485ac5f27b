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
