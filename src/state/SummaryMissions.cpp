/*
 * Defines the program-wide totals and the two missions, with zero totals and no StartClock.
 */
#include "state/SummaryMissions.h"

SummaryMissions Summary;
