#pragma once

#include <cstdint>
#include <ctime>

// Tick count and local time. The program uses the system clock; tests install a fake.
class Clock
{
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start, wrapping at 2^32.
    virtual uint32_t TickCount() const = 0;
    // Seconds since the epoch.
    virtual std::time_t Now() const = 0;
    // Local broken-down time of Now().
    std::tm LocalNow() const;

    // The clock in use; never null.
    static Clock &Current();
    // Replaces the clock in use (nullptr restores the system clock).
    static void Install(Clock *clock);
    // The installed clock, or nullptr while the system clock is in use.
    static Clock *Installed();
};

// The local broken-down time of those fields (month 1..12), daylight saving left for
// mktime to work out.
std::tm LocalTime(int year, int month, int day, int hour, int minute, int second);

// A clock that tests set by hand.
class FakeClock : public Clock
{
public:
    uint32_t TickCount() const override { return Tick; }
    std::time_t Now() const override { return Time; }
    uint32_t Tick = 0;
    std::time_t Time = 0;
};
