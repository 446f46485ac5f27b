#pragma once

#include <cstdint>

// One of the two goals ("missions"), kept in [Mission] with the prefix A_ or B_.
struct Mission {
    int Mode = 0;   // kind of goal
    int Status = 0; // non-zero while the mission runs
    double Goes = 0.0;
    int CurSteps = 0;
    int CurPeriodM = 0;
    uint32_t StartTime = 0; // millisecond tick at the start
};

// The running totals since the last reset, and the two missions.
struct SummaryMissions {
    int TotalSteps = 0;
    int TotalPeriod = 0; // minutes
    Mission Missions[2]; // [0] is A_, [1] is B_
};

extern SummaryMissions Summary;
