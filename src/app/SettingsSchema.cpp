/*
 * Builds the schema's mission key names and writes and reads value texts with to_chars and
 * from_chars, so the decimal point never depends on the locale. FormatFraction and FormatSeconds
 * give texts that ParseFraction and ParseSeconds read back.
 */
#include "app/SettingsSchema.h"

#include <charconv>
#include <cstdio>

namespace Ini
{

std::string MissionKey(int mission, std::string_view name)
{
    // Any mission index other than 0, not only 1, gets the "B_" prefix.
    std::string key = mission == 0 ? "A_" : "B_";
    key.append(name);
    return key;
}

std::string FormatInt(int value)
{
    return std::to_string(value);
}

std::string FormatTick(uint32_t tick)
{
    // The tick is written signed: 4294967295 becomes "-1".
    return std::to_string(static_cast<int32_t>(tick));
}

std::string FormatSeconds(int64_t seconds)
{
    return std::to_string(seconds);
}

std::string FormatFraction(double value)
{
    // 400 bytes hold the fixed form of any finite double: the largest has 309 integer digits, plus
    // the sign, the point and six decimals.
    char text[400];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    if (result.ec != std::errc())
        return "0.000000";
    return std::string(text, result.ptr);
}

std::string_view FormatFlag(bool on)
{
    return on ? "1" : "0";
}

std::string FormatDateTime(const std::tm &local)
{
    char text[80];
    // tm_year counts from 1900 and tm_mon from 0, hence the two offsets.
    std::snprintf(text, sizeof text, "%4d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

double ParseFraction(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // A second sign is no number.
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        return 0.0;
    double value = 0.0;
    // from_chars starts after the sign it would otherwise reject as '+'; the minus sign is applied
    // afterwards.
    const auto result = std::from_chars(text.data() + i, text.data() + text.size(), value,
                                        std::chars_format::general);
    // No number, or one beyond the range of a double, reads as 0.
    if (result.ec != std::errc())
        return 0.0;
    return negative ? -value : value;
}

std::optional<int64_t> ParseSeconds(std::string_view text)
{
    int64_t value = 0;
    const char *end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // The end check rejects any trailing or leading extra character, so "12x" and " 12" give no
    // value.
    if (text.empty() || result.ec != std::errc() || result.ptr != end)
        return std::nullopt;
    return value;
}

} // namespace Ini
