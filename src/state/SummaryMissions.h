#pragma once

#include <cstdint>
#include <optional>

// One of the two goals ("missions"), kept in [Mission] with the prefix A_ or B_.
struct Mission {
    int Mode = 0;   // kind of goal
    int Status = 0; // non-zero while the mission runs
    double Goes = 0.0;
    int CurSteps = 0;
    int CurPeriodM = 0;
    uint32_t StartTime = 0; // millisecond tick at the start
    // Wall-clock seconds (UTC) at the start. The tick starts again with every boot of the
    // computer, this does not; absent in files written before it was kept.
    std::optional<int64_t> StartClock;
};

// The running totals since the last reset, and the two missions.
struct SummaryMissions {
    int TotalSteps = 0;
    int TotalPeriod = 0; // minutes
    Mission Missions[2]; // [0] is A_, [1] is B_
};

extern SummaryMissions Summary;
