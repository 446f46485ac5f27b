#pragma once

#include "updater/checks/UpdateKeys.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

// Key files are text: lines beginning with '#' are comments, the first other line holds
// the key in hexadecimal (64 digits for a public key, 128 for a secret key), blanks
// around it ignored. The build reads the public key file the same way.
std::optional<UpdatePublicKey> ParsePublicKeyFile(std::string_view text);
std::optional<UpdateSecretKey> ParseSecretKeyFile(std::string_view text);

// A key file with one comment line and the key.
std::string FormatKeyFile(std::string_view comment, std::span<const unsigned char> key);

// Lower-case hexadecimal of bytes.
std::string HexOf(std::span<const unsigned char> bytes);
