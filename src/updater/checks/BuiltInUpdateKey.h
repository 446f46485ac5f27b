#pragma once

#include "updater/checks/UpdateKeys.h"

// The public key this build trusts for downloaded programs, chosen when the build was
// configured.
const UpdatePublicKey &BuiltInUpdateKey();

// True when that key is the test key of the source tree, whose secret half is public:
// such a build is for testing only and says so wherever it reports its update key.
bool BuiltInKeyIsTestKey();
