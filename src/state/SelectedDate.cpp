/*
 * Defines the program-wide selected day, with every field starting at zero.
 */
#include "state/SelectedDate.h"

CalendarTime SelectedDate;
