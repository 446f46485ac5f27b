/*
 * Scans a leading integer or fraction from typed text without a locale-aware reader. Both scanners
 * skip the same blanks, accept one sign and stop at the first character that does not fit. ScanInt
 * adds up the digits itself and saturates at the ends of int. ScanFraction first finds the span of
 * the number, then hands only that span to from_chars.
 */
#include "app/ScanNumber.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <string>

namespace
{

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::size_t SkipBlanks(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    return i;
}

} // namespace

std::optional<int> ScanInt(std::string_view text)
{
    std::size_t i = SkipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i >= text.size() || !IsDigit(text[i]))
        return std::nullopt;
    // Limit is one above INT_MAX so that -2147483648 can be reached. The magnitude is capped after
    // each digit, so a long digit string never overflows int64_t: "99999999999" stops at
    // 2147483648 and gives INT_MAX, or INT_MIN when negative.
    constexpr int64_t Limit = int64_t{INT_MAX} + 1;
    int64_t magnitude = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > Limit)
            magnitude = Limit;
    }
    if (negative)
        return static_cast<int>(-magnitude);
    return static_cast<int>(magnitude > INT_MAX ? INT_MAX : magnitude);
}

std::optional<double> ScanFraction(std::string_view text)
{
    std::size_t i = SkipBlanks(text);
    const std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    // The span starts after the sign because from_chars rejects a leading '+'; the sign is applied
    // again from text[start].
    const std::size_t mantissa = i;
    std::size_t digits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i)
        ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        for (; i < text.size() && IsDigit(text[i]); ++i)
            ++digits;
    }
    // A lone "." or sign has no digits and gives nothing.
    if (digits == 0)
        return std::nullopt;
    // An exponent counts only with at least one digit after its letter and sign.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // In "1e+" no digit follows the sign, so the span ends before the 'e' and the text reads
        // as 1.
        std::size_t e = i + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-'))
            ++e;
        if (e < text.size() && IsDigit(text[e])) {
            while (e < text.size() && IsDigit(text[e]))
                ++e;
            i = e;
        }
    }
    // from_chars takes no leading '+', and only the span checked above.
    const std::string number(text.substr(mantissa, i - mantissa));
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value,
                                        std::chars_format::general);
    // A value beyond the range of a double, such as "1e999", makes from_chars report an error and
    // gives nothing.
    if (result.ec != std::errc() || result.ptr != number.data() + number.size())
        return std::nullopt;
    // text[start] is the sign when there is one, otherwise the first digit or point; "-0" thus
    // gives -0.0.
    return text[start] == '-' ? -value : value;
}
