#pragma once

#include "ProgramCommandLine.h"

#include <cstdio>

// `stridon2 --export-csv FROM TO FILE [--per-minute]`: writes the archive of the working
// folder (the current directory, or the one the options name) for the days FROM to TO as
// CSV to FILE. Says what went wrong on `errors`; returns the exit code, 0 when written.
int RunCommandLineExport(const ProgramOptions &options, std::FILE *errors = stderr);
