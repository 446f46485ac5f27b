/*
 * Defines Settings, the program-wide SettingsValues object.
 */
#include "app/SettingsValues.h"

SettingsValues Settings;
