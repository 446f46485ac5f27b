#pragma once

#include "updater/checks/UpdateKeys.h"

#include <string_view>

// True when `signature` is a detached Ed25519 signature of exactly these bytes made
// with the secret key that belongs to `key`. A signature of any other length is false.
bool VerifyUpdateSignature(std::string_view program, std::string_view signature,
                           const UpdatePublicKey &key);
