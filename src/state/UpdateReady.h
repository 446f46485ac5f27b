#pragma once

#include <atomic>

// Set by the update thread once a new version has been downloaded in full; read after
// the main window has closed to decide whether the updater is started.
extern std::atomic<bool> UpdateReady;
