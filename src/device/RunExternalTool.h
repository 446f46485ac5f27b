#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Tick count of the last start of the external tool (program-wide, 0 at start).
extern uint32_t ExternalToolLastStart;

// Starts the program at path through start, unless the last start was less than 1500 ms
// ago (then nothing happens and the answer is false). The start's own result is not
// looked at.
bool RunExternalTool(const std::string &path, uint32_t tickCount,
                     const std::function<bool(const std::string &)> &start,
                     uint32_t &lastStart = ExternalToolLastStart);
