/*
 * Turns a device status answer into a comparison of its clock with the PC's and fills the clock
 * message from it. CompareClocks decodes the device clock and the last-set date, each six bytes,
 * through DeviceTime. It formats both with FormatTimeText and derives the difference D in seconds
 * and the days N since the last set. It then works out a suggested fine tune from the device's own
 * fine tune minus D/N. FormatClockMessage takes that comparison and puts its texts into a
 * catalogue format, one field per %c or %S, in a fixed order.
 */
#include "device/ClockComparison.h"

#include "device/CommandBlock.h"
#include "platform/Clock.h"
#include "state/AppConstants.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <vector>

namespace
{

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Callers must have checked month is 1..12 first, since days[month - 1] is indexed directly;
    // DeviceTime's check does this before calling here.
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// The local time of six bytes year-2000, month, day, hour, minute, second; empty when
// that moment does not exist on a calendar.
std::optional<std::time_t> DeviceTime(const DeviceBlock &answer, int at, std::tm &broken)
{
    const int year = 2000 + answer[at];
    const int month = answer[at + 1];
    const int day = answer[at + 2];
    const int hour = answer[at + 3];
    const int minute = answer[at + 4];
    const int second = answer[at + 5];
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 59)
        return std::nullopt;
    broken = LocalTime(year, month, day, hour, minute, second);
    // mktime works on a copy because it may normalise its argument, and `broken` must keep the
    // fields as decoded for the caller's text.
    std::tm copy = broken;
    const std::time_t seconds = std::mktime(&copy);
    // mktime gives -1 when the moment cannot be represented, which is treated like an impossible
    // date.
    if (seconds == static_cast<std::time_t>(-1))
        return std::nullopt;
    return seconds;
}

std::string Format(const char *format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

int TruncateToInt(double value)
{
    const double t = std::trunc(value);
    // The negated comparisons also catch NaN, which compares false both ways and so gives the int
    // minimum instead of an undefined cast.
    if (!(t > std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (!(t < std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(t);
}

} // namespace

std::string FormatTimeText(const std::tm &local)
{
    char text[64];
    std::snprintf(text, sizeof text, "%4d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

ClockComparison CompareClocks(const DeviceBlock &answer, std::time_t pcTime, bool manualFineTune)
{
    ClockComparison result;
    std::tm pcLocal{};
    localtime_r(&pcTime, &pcLocal);
    result.PcTimeText = FormatTimeText(pcLocal);
    // Read as int8_t so a byte of 0xFE gives -2 rather than 254.
    result.DeviceFineTune = static_cast<int8_t>(answer[BlockOffset::FineTune]);

    std::tm broken{};
    // `broken` is shared with the last-set decode below, which overwrites it, so the watch text
    // must be formatted before that call.
    const auto watch = DeviceTime(answer, BlockOffset::Clock, broken);
    if (watch) {
        result.WatchTimeValid = true;
        result.WatchTimeText = FormatTimeText(broken);
        result.Difference = std::difftime(*watch, pcTime);
    }
    std::optional<std::time_t> set;
    // A zero year byte or zero day byte marks a clock never set; a zero year alone would otherwise
    // decode as 2000.
    if (answer[BlockOffset::LastSet] != 0 && answer[BlockOffset::LastSet + 2] != 0)
        set = DeviceTime(answer, BlockOffset::LastSet, broken);
    if (set) {
        result.EverSet = true;
        result.LastSetText = FormatTimeText(broken);
        // Days as a fraction: 43200 seconds since the set gives 0.5.
        result.Days = std::difftime(pcTime, *set) * (1.0 / 86400);
    }

    // At least one whole day either way is needed, so the rate is never divided by less than a
    // day.
    if (result.EverSet && result.WatchTimeValid && TruncateToInt(result.Days) != 0) {
        result.DifferenceText =
            Format("%9.0f sec", result.Difference) + Format(" / %3.0f days", result.Days);
        // Worked in long long so a large quotient cannot overflow before the clamp. For example,
        // fine tune 3, D = 120 s and N = 10.4 days give 120 / 10.4 = 11.5, truncated to 11, so the
        // suggestion is 3 - 11 = -8.
        const long long suggested = static_cast<long long>(result.DeviceFineTune) -
                                    TruncateToInt(result.Difference / result.Days);
        result.TAdjSuggested = static_cast<int>(std::clamp<long long>(
            suggested, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        // In manual fine-tune mode, TAdj keeps the device's own value and the suggestion is only
        // shown.
        result.TAdj = manualFineTune ? result.DeviceFineTune : result.TAdjSuggested;
    } else {
        if (result.WatchTimeValid)
            result.DifferenceText = Format("%9.0f sec", result.Difference);
        // Without a rate, TAdj stays at the device's value and there is no suggestion.
        result.TAdj = result.DeviceFineTune;
        result.TAdjSuggested = 0;
    }
    return result;
}

std::u16string FormatClockMessage(std::u16string_view format, char drive, char variantLetter,
                                  const ClockComparison &comparison)
{
    struct Field {
        bool IsChar;
        char Char;
        std::string Text;
    };
    // The order here is the order the catalogue format consumes its conversions.
    const std::vector<Field> fields = {
        {true, drive, {}},
        {false, 0, ModelCode},
        {true, variantLetter, {}},
        {false, 0, comparison.LastSetText},
        {false, 0, comparison.PcTimeText},
        {false, 0, comparison.WatchTimeText},
        {false, 0, comparison.DifferenceText},
    };
    std::u16string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char16_t c = format[i];
        // A % as the last character has no conversion after it and is copied as is.
        if (c != u'%' || i + 1 == format.size()) {
            out += c;
            continue;
        }
        const char16_t conversion = format[++i];
        if (conversion == u'%') {
            out += u'%';
        } else if ((conversion == u'c' || conversion == u'C' || conversion == u's' ||
                    conversion == u'S') &&
                   next < fields.size()) {
            const Field &field = fields[next++];
            if (field.IsChar) {
                // A drive or variant of 0 adds nothing rather than a zero character.
                if (field.Char != 0)
                    out += static_cast<char16_t>(static_cast<unsigned char>(field.Char));
            } else {
                // Each byte becomes the char16_t of the same value, so bytes 0x80 to 0xFF map one
                // to one.
                for (unsigned char ch : field.Text)
                    out += static_cast<char16_t>(ch);
            }
        } else {
            out += c;
            out += conversion;
        }
    }
    return out;
}
