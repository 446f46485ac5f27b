#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

// Starts a program in its own session, with the given current directory, so that it
// outlives the process that started it. `setEnvironment` adds or replaces variables of
// this process's environment, `unsetEnvironment` removes some. The process id, or -1
// when the program could not be started (not found, not executable, not a program).
int StartDetached(const std::filesystem::path &program, const std::vector<std::string> &arguments,
                  const std::filesystem::path &workFolder,
                  const std::map<std::string, std::string> &setEnvironment = {},
                  const std::vector<std::string> &unsetEnvironment = {});
