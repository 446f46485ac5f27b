#pragma once

#include "support/TempDir.h"
#include "updater/checks/BuiltInUpdateKey.h"
#include "updater/checks/SignUpdate.h"
#include "updater/checks/UpdateKeyFile.h"

#include <stdexcept>
#include <string>

// The source tree's test key pair, which signs what the update tests serve. Programs
// built with the test key (every build of the source tree unless configured otherwise)
// trust it; the end-to-end tests that run the real updater need such a build.
namespace TestUpdateKey
{

inline std::string KeyFolder()
{
    return STRIDON_RESOURCES "/update-test-key/";
}

inline UpdateSecretKey Secret()
{
    const auto key = ParseSecretKeyFile(TempDir::Read(KeyFolder() + "test-update-key.secret"));
    if (!key)
        throw std::runtime_error("the test secret key cannot be read");
    return *key;
}

inline UpdatePublicKey Public()
{
    const auto key = ParsePublicKeyFile(TempDir::Read(KeyFolder() + "test-update-key.pub"));
    if (!key)
        throw std::runtime_error("the test public key cannot be read");
    return *key;
}

inline std::string Sign(std::string_view bytes)
{
    return SignUpdate(bytes, Secret());
}

// True when this build's programs trust the test key.
inline bool BuildTrustsTestKey()
{
    return BuiltInKeyIsTestKey() && BuiltInUpdateKey() == Public();
}

} // namespace TestUpdateKey
