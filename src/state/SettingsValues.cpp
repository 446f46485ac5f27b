/*
 * Defines the program-wide settings, starting from the member initialisers in SettingsValues.
 */
#include "state/SettingsValues.h"

SettingsValues Settings;
