/*
 * Defines SelectedDate, a program-wide CalendarTime with static storage.
 */
#include "app/SelectedDate.h"

CalendarTime SelectedDate;
