#pragma once

#include <cstdint>
#include <ctime>

struct Mission;

// How long a mission has run, in milliseconds. From the wall-clock start when one is
// kept, so that the time survives a restart of the computer (a clock set back before
// the start gives 0); otherwise from the start tick, in unsigned 32-bit arithmetic.
int64_t MissionRunningMs(const Mission &mission, uint32_t tick, std::time_t now);
