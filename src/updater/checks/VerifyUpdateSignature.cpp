/*
 * Checks a detached Ed25519 signature over the whole program with libsodium. It returns false,
 * before any library call, when the signature is not 64 bytes long or the library cannot start.
 */
#include "updater/checks/VerifyUpdateSignature.h"

#include <sodium.h>

bool VerifyUpdateSignature(std::string_view program, std::string_view signature,
                           const UpdatePublicKey &key)
{
    if (signature.size() != UpdateSignatureSize || sodium_init() < 0)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(signature.data()),
                                       reinterpret_cast<const unsigned char *>(program.data()),
                                       program.size(), key.data()) == 0;
}
