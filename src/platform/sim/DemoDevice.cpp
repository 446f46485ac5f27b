/*
 * Builds the demo content for a simulated device: a deterministic week of five-minute step counts,
 * packed into 512-byte records, plus the device's ini file. WriteDemoDevice drives the process.
 * For each of the seven days before today it seeds DemoDaySteps from the date and splits the day's
 * 288 slots into two half-day records with MakeDeviceRecord. It then writes those records and the
 * ini file into <folder>/devices. The same date always yields the same steps.
 */
#include "platform/sim/DemoDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace
{

// A small deterministic generator, so every demo shows the same week.
struct Random {
    uint32_t State;
    uint32_t Next()
    {
        // A linear congruential step; the low 8 bits are dropped on return, leaving a 24-bit
        // value.
        State = State * 1664525u + 1013904223u;
        return State >> 8;
    }
    // Inclusive on both ends, so the range holds high - low + 1 values; Between(0, 2) gives 0, 1
    // or 2.
    int Between(int low, int high) { return low + static_cast<int>(Next() % (high - low + 1)); }
};

// Fills five-minute slots from..to (minutes of the day) at roughly this many steps per
// minute.
void Walk(std::vector<uint16_t> &slots, Random &random, int from, int to, int perMinute)
{
    // Stops at minute 1440, so a walk that runs past midnight never indexes beyond slot 287.
    for (int minute = from; minute < to && minute < 1440; minute += 5) {
        // For perMinute 105 a slot gets 525 plus between -52 and 52 steps, so 473 to 577.
        const int steps = perMinute * 5 + random.Between(-perMinute / 2, perMinute / 2);
        const int slot = minute / 5;
        // Adds onto whatever the slot already holds, clamped to 65535 so it fits in uint16_t; a
        // negative step count adds nothing.
        slots[slot] = static_cast<uint16_t>(std::min(65535, slots[slot] + std::max(0, steps)));
    }
}

} // namespace

std::vector<uint8_t> MakeDeviceRecord(int year, int month, int day, int startHour,
                                      const uint16_t (&values)[12][12], bool last)
{
    // Bytes 4 to 291 hold the 144 values, two bytes each. Every byte not written here stays zero.
    std::vector<uint8_t> record(512, 0);
    record[0] = static_cast<uint8_t>(year - 2000);
    record[1] = static_cast<uint8_t>(month);
    record[2] = static_cast<uint8_t>(day);
    record[3] = static_cast<uint8_t>(startHour);
    for (int row = 0; row < 12; ++row) {
        for (int k = 0; k < 12; ++k) {
            // The row for hour h and slot k starts at 4 + (h * 12 + k) * 2; row 1, slot 0 lands at
            // byte 28.
            const size_t at = 4 + (row * 12 + k) * 2;
            record[at] = static_cast<uint8_t>(values[row][k] & 0xFF);
            record[at + 1] = static_cast<uint8_t>(values[row][k] >> 8);
        }
    }
    // Only the final record of the memory carries the end mark; the others keep 0 there.
    record[292] = last ? 15 : 0;
    return record;
}

std::vector<uint16_t> DemoDaySteps(uint32_t seed, int weekday)
{
    std::vector<uint16_t> slots(288, 0);
    // Every draw for the day comes from this one generator, so the whole day follows from seed and
    // weekday.
    Random random{seed * 2654435761u + 12345u};
    // tm_wday numbering: 0 is Sunday, so 1 to 5 are the workdays and 0 and 6 the weekend.
    const bool workday = weekday >= 1 && weekday <= 5;
    // On a workday the wake-up falls between minute 400 and 430 (6:40 to 7:10); on a weekend it
    // falls between 8:00 and 9:00.
    const int wake = workday ? 6 * 60 + 40 + random.Between(0, 30) : 8 * 60 + random.Between(0, 60);
    // Around the house in the morning.
    for (int minute = wake; minute < wake + 45; minute += 5) {
        // Two draws in three leave some steps in a slot; one in three leaves it as it was.
        if (random.Between(0, 2))
            slots[minute / 5] = static_cast<uint16_t>(random.Between(20, 90));
    }
    if (workday) {
        // The commute starts 55 minutes after waking and lasts 25 minutes; office slots begin 15
        // minutes after arrival.
        const int leave = wake + 55;
        Walk(slots, random, leave, leave + 25, 105); // to work
        for (int minute = leave + 40; minute < 17 * 60; minute += 5) {
            // Office activity touches about one slot in five, and a touched slot is set rather
            // than added to.
            if (random.Between(0, 4) == 0) // office: now and then
                slots[minute / 5] = static_cast<uint16_t>(random.Between(10, 70));
        }
        Walk(slots, random, 12 * 60 + 10, 12 * 60 + 40 + random.Between(0, 10), 95); // lunch
        Walk(slots, random, 17 * 60 + 20, 17 * 60 + 45, 100);                        // home
        // Weekdays 2 and 4 are Tuesday and Thursday.
        if (weekday == 2 || weekday == 4)
            Walk(slots, random, 19 * 60, 19 * 60 + 35, 155); // evening run
    } else {
        // The morning walk ends between 11:00 and 11:40, so its length varies with the seed.
        Walk(slots, random, 10 * 60, 11 * 60 + random.Between(0, 40), 90); // market, park
        Walk(slots, random, 15 * 60, 16 * 60 + 30, 85);
        for (int minute = 11 * 60 + 30; minute < 15 * 60; minute += 5) {
            if (random.Between(0, 2) == 0)
                slots[minute / 5] = static_cast<uint16_t>(random.Between(15, 120));
        }
    }
    // The evening at home.
    for (int minute = 20 * 60; minute < 22 * 60 + 30; minute += 5) {
        // One slot in four during the evening gets a small count.
        if (random.Between(0, 3) == 0)
            slots[minute / 5] = static_cast<uint16_t>(random.Between(10, 60));
    }
    return slots;
}

long long WriteDemoDevice(const std::filesystem::path &folder, const std::string &name, char drive,
                          const std::tm &today)
{
    std::error_code ec;
    std::filesystem::create_directories(folder / "devices", ec);
    std::vector<uint8_t> memory;
    long long total = 0;
    // Goes from the oldest day to yesterday, so the records are written in time order and the last
    // one is yesterday afternoon.
    for (int back = 7; back >= 1; --back) {
        std::tm day = today;
        day.tm_mday -= back;
        // Noon, with isdst left to mktime, keeps a daylight-saving change from moving the
        // normalised date onto a neighbouring day.
        day.tm_hour = 12;
        day.tm_isdst = -1;
        std::mktime(&day); // normalises across month and year ends
        const auto slots =
            DemoDaySteps(static_cast<uint32_t>(day.tm_yday + 1000 * day.tm_year), day.tm_wday);
        for (int half = 0; half < 2; ++half) {
            uint16_t values[12][12];
            for (int row = 0; row < 12; ++row) {
                for (int k = 0; k < 12; ++k) {
                    // Half 0 takes slots 0 to 143 (hours 0 to 11); half 1 takes slots 144 to 287
                    // (hours 12 to 23).
                    values[row][k] = slots[(half * 12 + row) * 12 + k];
                    total += values[row][k];
                }
            }
            const auto record = MakeDeviceRecord(day.tm_year + 1900, day.tm_mon + 1, day.tm_mday,
                                                 half * 12, values, back == 1 && half == 1);
            memory.insert(memory.end(), record.begin(), record.end());
        }
    }
    // The clock is recorded as set twenty days before today, at 09:30:00, in the text form the
    // simulator reads back.
    std::tm lastSet = today;
    lastSet.tm_mday -= 20;
    lastSet.tm_isdst = -1;
    std::mktime(&lastSet);
    char lastSetText[64];
    std::snprintf(lastSetText, sizeof lastSetText, "%04d-%02d-%02d %02d:%02d:%02d",
                  lastSet.tm_year + 1900, lastSet.tm_mon + 1, lastSet.tm_mday, 9, 30, 0);

    std::ofstream ini(folder / "devices" / (name + ".ini"), std::ios::trunc);
    // The ini gets a drive letter, so the device appears when <folder>/drives/<drive> exists;
    // clock_offset_s puts its clock 37 seconds ahead.
    ini << "drive=" << drive
        << "\nvariant=E\nholds_data=1\nclock_offset_s=37\nlast_set=" << lastSetText
        << "\nfine_tune=0\n";
    std::ofstream records(folder / "devices" / (name + ".records"),
                          std::ios::binary | std::ios::trunc);
    records.write(reinterpret_cast<const char *>(memory.data()),
                  static_cast<std::streamsize>(memory.size()));
    // Both streams are checked only after both writes, so a failure in either gives -1 even though
    // the other file may already be written.
    if (!ini || !records)
        return -1;
    return total;
}
