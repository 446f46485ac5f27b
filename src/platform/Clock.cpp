/*
 * Supplies the program-wide clock: a monotonic system clock by default, replaceable through
 * Install, so Current and LocalNow read whichever clock is installed.
 */
#include "platform/Clock.h"

#include <time.h>

namespace
{
class SystemClock : public Clock
{
public:
    uint32_t TickCount() const override
    {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        const uint64_t ms =
            static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
        // Keeping only the low 32 bits of the millisecond count makes the tick wrap about every
        // 49.7 days.
        return static_cast<uint32_t>(ms);
    }
    std::time_t Now() const override { return std::time(nullptr); }
};

SystemClock systemClock;
Clock *current = &systemClock;
} // namespace

std::tm LocalTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // -1 lets mktime decide daylight saving; for example, year 2024 and month 3 give tm_year 124
    // and tm_mon 2.
    local.tm_isdst = -1;
    return local;
}

std::tm Clock::LocalNow() const
{
    const std::time_t now = Now();
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

Clock &Clock::Current()
{
    return *current;
}

void Clock::Install(Clock *clock)
{
    current = clock ? clock : &systemClock;
}

Clock *Clock::Installed()
{
    return current == &systemClock ? nullptr : current;
}
