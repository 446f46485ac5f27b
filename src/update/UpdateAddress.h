#pragma once

#include <QString>

#include <filesystem>

// The address of the new program on the update server: "https://<server>/Stridon_Q7.exe".
// No update server runs yet, so the built-in server is a placeholder and only an address
// set in the settings file ([Advance] UpdateURL, at most 511 characters) is asked.
QString DefaultUpdateAddress();
inline constexpr bool DefaultUpdateAddressIsPlaceholder = true;

// The address to check: UpdateURL with the default address as its default; empty (no
// check at all) while the default is a placeholder and UpdateURL is not set.
QString ReadUpdateAddress(const std::filesystem::path &settingsPath);
