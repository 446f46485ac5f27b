#include "device/RunExternalTool.h"

uint32_t ExternalToolLastStart = 0;

namespace
{
constexpr int32_t GuardMs = 1500;
} // namespace

bool RunExternalTool(const std::string &path, uint32_t tickCount,
                     const std::function<bool(const std::string &)> &start, uint32_t &lastStart)
{
    // The tick count wraps; the difference as a signed value stays right across it.
    if (static_cast<int32_t>(tickCount - lastStart) < GuardMs)
        return false;
    lastStart = tickCount;
    if (start && !path.empty())
        start(path);
    return true;
}
