#pragma once

#include <array>
#include <cstddef>

// The keys of the Ed25519 signatures that prove a downloaded program was published by
// the program's makers: the program carries the public key, the maker keeps the secret
// key (its seed followed by the public key, as libsodium holds it).
inline constexpr std::size_t UpdateSignatureSize = 64;
using UpdatePublicKey = std::array<unsigned char, 32>;
using UpdateSecretKey = std::array<unsigned char, 64>;
