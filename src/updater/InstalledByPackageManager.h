#pragma once

#include <filesystem>

// Where the package manager lists the files of the installed stridon2 package.
inline constexpr char PackageFileList[] = "/var/lib/dpkg/info/stridon2.list";

// True when `program` is one of the files the package manager installed (the package's
// file list names it, through any link). Such a program is never replaced by the
// program itself: the package manager brings its new versions.
bool InstalledByPackageManager(const std::filesystem::path &program,
                               const std::filesystem::path &fileList = PackageFileList);
// The same for the running program's own file.
bool RunningProgramIsPackaged();
