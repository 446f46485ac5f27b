/*
 * Parses and formats the text key files. KeyLine finds the first line that is neither blank nor a
 * comment. ParseKey turns exactly 2N hex digits on that line into N bytes, and the public and
 * secret parsers use it with their key sizes. HexOf and FormatKeyFile write the same layout in
 * lower case, so a formatted file parses back to the same key.
 */
#include "updater/checks/UpdateKeyFile.h"

namespace
{

// The first line that is not a comment, without surrounding blanks.
std::string_view KeyLine(std::string_view text)
{
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line needs no newline: when none is found, the text is emptied and the loop
        // ends after this line.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::size_t first = line.find_first_not_of(" \t\r");
        // A line of only blanks is skipped like a comment.
        if (first == std::string_view::npos)
            continue;
        // Trimming comes before the '#' check, so an indented comment is still a comment. For
        // example, "  ab12 \r" becomes "ab12".
        line = line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
        if (line.front() != '#')
            return line;
    }
    return {};
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

template <std::size_t N> std::optional<std::array<unsigned char, N>> ParseKey(std::string_view text)
{
    const std::string_view hex = KeyLine(text);
    // Only the first key line counts. A missing key line gives an empty view and fails here, as
    // does a line of the wrong length, even if a later line would fit.
    if (hex.size() != 2 * N)
        return std::nullopt;
    std::array<unsigned char, N> key;
    for (std::size_t i = 0; i < N; ++i) {
        // Digits of both cases are accepted; for example, "Af" gives 0xAF.
        const int high = HexDigit(hex[2 * i]), low = HexDigit(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        key[i] = static_cast<unsigned char>(high << 4 | low);
    }
    return key;
}

} // namespace

std::optional<UpdatePublicKey> ParsePublicKeyFile(std::string_view text)
{
    return ParseKey<std::tuple_size_v<UpdatePublicKey>>(text);
}

std::optional<UpdateSecretKey> ParseSecretKeyFile(std::string_view text)
{
    return ParseKey<std::tuple_size_v<UpdateSecretKey>>(text);
}

std::string HexOf(std::span<const unsigned char> bytes)
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::string hex;
    for (const unsigned char byte : bytes) {
        hex += Digits[byte >> 4];
        hex += Digits[byte & 0xF];
    }
    return hex;
}

std::string FormatKeyFile(std::string_view comment, std::span<const unsigned char> key)
{
    // For example, comment "key" and the byte 0xAB give "# key\nab\n".
    return "# " + std::string(comment) + "\n" + HexOf(key) + "\n";
}
