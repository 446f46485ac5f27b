#pragma once

#include "updater/HandOverToUpdater.h"

#include <filesystem>
#include <string_view>

// What the program does after its main window has closed: a program the package manager
// installed never replaces its own files, so it hands nothing over (its online update
// only said that a newer version exists); any other hands a ready download to the
// updater (HandOverToUpdater).
HandOver ExitHandOver(bool packageManaged, const std::filesystem::path &workFolder, int autoUpgrade,
                      bool updateReady, std::string_view updaterImage);
