/*
 * Holds the one definition of the update-ready flag, starting false.
 */
#include "state/UpdateReady.h"

std::atomic<bool> UpdateReady{false};
