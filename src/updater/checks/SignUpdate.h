#pragma once

#include "updater/checks/UpdateKeys.h"

#include <optional>
#include <string>
#include <string_view>

// Publishing a build: the detached Ed25519 signature (64 bytes) of a program file.
std::string SignUpdate(std::string_view program, const UpdateSecretKey &key);

// A fresh key pair from the system's random source; empty when none is available.
std::optional<UpdateSecretKey> MakeUpdateKeyPair();

// The public half of a secret key.
UpdatePublicKey PublicKeyOf(const UpdateSecretKey &key);

// True when the public half of a secret key belongs to its seed (a key file that was
// not damaged or pieced together).
bool IsSoundSecretKey(const UpdateSecretKey &key);
