/*
 * Helpers for updater tests: reading a file's bytes, checking the owner execute bit, polling until
 * another process has done its work, and searching a file for text.
 */
#pragma once

#include "support/TempDir.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace UpdaterTest
{

inline std::string Bytes(const std::filesystem::path &path)
{
    return TempDir::Read(path);
}

inline bool Executable(const std::filesystem::path &path)
{
    using std::filesystem::perms;
    // Only the owner execute bit counts; group and other bits are ignored.
    return (std::filesystem::status(path).permissions() & perms::owner_exec) != perms::none;
}

// Waits for something another process does; generous, so a slow machine passes.
inline bool WaitFor(const std::function<bool()> &done)
{
    // Polls every 20 ms and gives up only once 20 seconds have passed with done still false.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

inline bool Contains(const std::filesystem::path &path, const std::string &text)
{
    return TempDir::Read(path).find(text) != std::string::npos;
}

} // namespace UpdaterTest
