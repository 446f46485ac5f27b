#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

// The two wrappers of the USB mass storage Bulk-Only Transport: every command comes in a
// 31-byte command block wrapper, and its outcome goes back in a 13-byte status wrapper
// after the data phase.
struct CommandBlockWrapper {
    uint32_t Tag = 0;
    uint32_t DataLength = 0; // bytes the host expects to move in the data phase
    bool DataIn = false;     // device to host
    uint8_t Lun = 0;
    uint8_t CdbLength = 0;
    std::array<uint8_t, 16> Cdb{};
};

inline constexpr size_t CommandBlockWrapperSize = 31;
inline constexpr size_t CommandStatusWrapperSize = 13;

// Command status values.
inline constexpr uint8_t CommandPassed = 0;
inline constexpr uint8_t CommandFailed = 1;

// Empty unless the bytes are a well-formed wrapper: 31 bytes with the signature and a
// command length from 1 to 16.
std::optional<CommandBlockWrapper> ParseCommandBlockWrapper(std::span<const uint8_t> bytes);

// The status wrapper answering the command with that tag.
std::array<uint8_t, CommandStatusWrapperSize>
MakeCommandStatusWrapper(uint32_t tag, uint32_t residue, uint8_t status);
