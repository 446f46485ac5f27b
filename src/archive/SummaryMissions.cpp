/*
 * Defines the one Summary object that the program's files share.
 */
#include "archive/SummaryMissions.h"

SummaryMissions Summary;
