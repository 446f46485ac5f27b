/*
 * Chooses between a wall-clock and a tick-based running time.
 */
#include "archive/MissionRunningTime.h"

#include "state/SummaryMissions.h"

int64_t MissionRunningMs(const Mission &mission, uint32_t tick, std::time_t now)
{
    if (mission.StartClock) {
        const int64_t start = *mission.StartClock;
        const int64_t seconds = static_cast<int64_t>(now);
        // Far-off values from a damaged file must not overflow.
        constexpr int64_t Limit = INT64_MAX / 1000;
        if (seconds <= start)
            return 0;
        // With a negative start, seconds - start could overflow, but start + Limit cannot, so the
        // bound is tested first.
        if (start < 0 && seconds > start + Limit)
            return Limit * 1000;
        const int64_t elapsed = seconds - start;
        return elapsed > Limit ? Limit * 1000 : elapsed * 1000;
    }
    // The unsigned subtraction survives a tick wrap: a start of 0xFFFFFFF0 and a tick of 0x10 give
    // 32 ms.
    return static_cast<uint32_t>(tick - mission.StartTime);
}
