#pragma once

#include <functional>
#include <string>

class QUrl;

// Connects device discovery and the collection run to the running program: the shell
// hooks the main window calls (first search, device reset, device-change
// notifications) and the start of the external tool. Called once at start, after the
// platform layer is installed.
void InstallDeviceServices();

// Starts a program by its path as a process of its own, without a shell, so the path
// is never read as a command line; any other existing file is opened with the desktop's
// program for it. True when it started or was handed to the desktop.
bool StartDetachedProgram(const std::string &path);

// Opens a file with the desktop's program for its type. Tests put their own opener here;
// nullptr puts the desktop's back.
void SetDocumentOpener(std::function<bool(const QUrl &)> opener);
