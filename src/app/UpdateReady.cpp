/*
 * Defines the UpdateReady flag, false at start; being atomic, it can be read and written
 * concurrently without a race.
 */
#include "app/UpdateReady.h"

std::atomic<bool> UpdateReady{false};
