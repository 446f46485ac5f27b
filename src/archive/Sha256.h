#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// SHA-256 (FIPS 180-4): the strong hash by which the archive's journal recognises the
// day files and device data it took, and checks the files it wrote beside the archive.
class Sha256
{
public:
    Sha256();
    void Update(std::string_view bytes);
    void Update(const uint8_t *bytes, std::size_t size);
    // The digest as 64 lower-case hexadecimal digits; the hash cannot be updated after.
    std::string HexDigest();

    static std::string Of(std::string_view bytes);

    // The processor's SHA instructions are used where it has them (about ten times
    // faster); tests turn them off to check the portable rounds. True when they are used.
    static bool AllowAcceleration(bool allowed);

private:
    void Block(const uint8_t *block);

    std::array<uint32_t, 8> m_state;
    std::array<uint8_t, 64> m_buffer{};
    std::size_t m_buffered = 0;
    uint64_t m_length = 0;
};
