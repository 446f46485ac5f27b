#pragma once

#include <string>

// Connects device discovery and the collection run to the running program: the shell
// hooks the main window calls (first search, device reset, device-change
// notifications) and the start of the external tool. Called once at start, after the
// platform layer is installed.
void InstallDeviceServices();

// Starts a program by its path as a process of its own, without a shell, so the path
// is never read as a command line. True when it started.
bool StartDetachedProgram(const std::string &path);
