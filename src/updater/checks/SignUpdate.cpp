/*
 * Wraps libsodium's Ed25519 calls used when publishing: signing, making a key pair, deriving the
 * public half, and checking that a secret key's halves belong together. The static_asserts tie the
 * project's key and signature sizes to libsodium's, so the arrays' data can be passed straight to
 * the library.
 */
#include "updater/checks/SignUpdate.h"

#include <sodium.h>

static_assert(UpdateSignatureSize == crypto_sign_BYTES);
static_assert(std::tuple_size_v<UpdatePublicKey> == crypto_sign_PUBLICKEYBYTES);
static_assert(std::tuple_size_v<UpdateSecretKey> == crypto_sign_SECRETKEYBYTES);

std::string SignUpdate(std::string_view program, const UpdateSecretKey &key)
{
    std::string signature(UpdateSignatureSize, '\0');
    // If the library cannot start, the result is an empty string rather than 64 zero bytes, so
    // callers can tell a failure apart.
    if (sodium_init() < 0)
        return {};
    crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char *>(program.data()), program.size(),
                         key.data());
    return signature;
}

std::optional<UpdateSecretKey> MakeUpdateKeyPair()
{
    if (sodium_init() < 0)
        return std::nullopt;
    UpdatePublicKey publicKey;
    UpdateSecretKey secretKey;
    crypto_sign_keypair(publicKey.data(), secretKey.data());
    // Only the secret key is returned: its last 32 bytes already hold the public key, which
    // PublicKeyOf reads back.
    return secretKey;
}

UpdatePublicKey PublicKeyOf(const UpdateSecretKey &key)
{
    UpdatePublicKey publicKey;
    crypto_sign_ed25519_sk_to_pk(publicKey.data(), key.data());
    return publicKey;
}

bool IsSoundSecretKey(const UpdateSecretKey &key)
{
    if (sodium_init() < 0)
        return false;
    UpdatePublicKey derived;
    UpdateSecretKey again;
    // The key pair is regenerated from the first 32 bytes, the seed. If all 64 bytes match, the
    // stored public half belongs to that seed. sodium_memcmp compares in constant time.
    crypto_sign_seed_keypair(derived.data(), again.data(), key.data());
    return sodium_memcmp(again.data(), key.data(), key.size()) == 0;
}
