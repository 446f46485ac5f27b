#pragma once

// Program constants shared by the window title, the device label, the device
// identification and the update file names.
inline constexpr char ModelCode[] = "Q7";
inline constexpr char VersionText[] = "1.012   2015/05/27";
inline constexpr char ProgramName[] = "Stridon 2";
