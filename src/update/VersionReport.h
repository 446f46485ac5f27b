#pragma once

#include "updater/checks/UpdateKeys.h"

#include <filesystem>
#include <string>

// What `stridon2 --version` prints: the program and version text, the version and
// build stamp of the program file, and the update key the build trusts. A build that
// trusts the test key says in capitals that it is not a release; a program the package
// manager installed says that its updates come from there.
std::string VersionReport(const std::filesystem::path &program, const UpdatePublicKey &key,
                          bool testKey, bool packageManaged = false);
