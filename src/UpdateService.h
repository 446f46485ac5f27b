#pragma once

class CPercentBar;
class UpdateStatus;

// Connects the online update to the running program. Install fills the main window's
// hook that starts the update thread (once per program start), whose reports then reach
// the status bar; Stop, at exit, asks a thread that still runs to end and waits for it
// a little.
void InstallUpdateService();
void StopUpdateService();

// Carries the update thread's reports to the status bar (text, position, visibility)
// and the wait cursor, queued onto the user-interface thread.
void ConnectUpdateStatus(UpdateStatus &status, CPercentBar &bar);
