#pragma once

#include "state/AppConstants.h"

#include <string>

// Files and environment shared by the online update, the exit hand-over and the
// updater. Names are relative to the working folder.

// The downloaded new program, "tmp/Stridon_Q7_TMP.BIN".
inline std::string DownloadFileName()
{
    return std::string("tmp/Stridon_") + ModelCode + "_TMP.BIN";
}
// Its detached signature, "tmp/Stridon_Q7_TMP.BIN.sig", which the updater checks again.
inline std::string DownloadSignatureName()
{
    return DownloadFileName() + ".sig";
}
// The updater written out at exit.
inline constexpr char UpdaterFileName[] = "tmp/StridonUpdater.BIN";
// The updater's record of what went wrong, one line per failure.
inline constexpr char UpdaterLogName[] = "tmp/updater.log";
// The build stamp of a new version that could not run here (RefusedBuild).
inline constexpr char RefusedBuildName[] = "tmp/refused-build";

// Passed to the updater: the process id of the program it replaces (it waits until that
// process has ended) and the path of that program's file.
inline constexpr char UpdaterParentPidVariable[] = "STRIDON_UPDATER_PARENT_PID";
inline constexpr char UpdaterProgramVariable[] = "STRIDON_UPDATER_PROGRAM";
