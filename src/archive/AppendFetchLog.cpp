/*
 * Builds one text record of total and latest-collection steps, distance and calories, appends it
 * to the fetch log and then stamps its time into the settings file. AppendFetchLog takes
 * everything through FetchLogSources, so the clock, the label texts and the attempt counter can be
 * swapped. Format and Decimal build the pieces, and ToSystemCodePage narrows each label before it
 * enters the record.
 */
#include "archive/AppendFetchLog.h"

#include "app/MessageCatalogue.h"
#include "app/Msg.h"
#include "app/ProfileFile.h"
#include "app/SettingsSchema.h"
#include "archive/ActivityMeasures.h"
#include "platform/Clock.h"
#include "platform/CoreLog.h"
#include "platform/FileIo.h"
#include "state/SettingsValues.h"
#include "state/SummaryMissions.h"

#include <charconv>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cwchar>

uint32_t FetchLogLastAttempt = 0;

namespace
{

constexpr uint32_t GuardMs = 1500;
constexpr std::size_t ConvertedLimit = 99; // a 100-byte buffer with its terminating zero

std::string Format(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    // This call only measures, and it uses up args, which is why the copy made above feeds the
    // second call.
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text;
    if (length > 0) {
        // One byte more for the zero vsnprintf writes, trimmed again afterwards; a zero or
        // negative length leaves the text empty.
        text.resize(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, again);
        text.resize(static_cast<std::size_t>(length));
    }
    va_end(again);
    return text;
}

// A number as "%-9.3f" writes it in the C locale: the log is read by other programs, so
// a decimal comma of the user's locale must not reach it.
std::string Decimal(double value)
{
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
    // A value too long for the buffer gives "0.000"; 3.5 becomes "3.500" followed by four spaces.
    std::string text = result.ec == std::errc() ? std::string(buffer, result.ptr) : "0.000";
    if (text.size() < 9)
        text.append(9 - text.size(), ' ');
    return text;
}

} // namespace

std::string ToSystemCodePage(std::u16string_view text)
{
    std::string out;
    std::mbstate_t state{};
    char bytes[MB_LEN_MAX];
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // A high surrogate and the low one after it form one code point: D83D DE00 gives
            // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        if (code == 0)
            break;
        std::size_t n = static_cast<std::size_t>(-1);
        // A lone surrogate never reaches wcrtomb; it and any character the locale cannot encode
        // become one '?', with the shift state reset.
        if (!(code >= 0xD800 && code <= 0xDFFF))
            n = std::wcrtomb(bytes, static_cast<wchar_t>(code), &state);
        if (n == static_cast<std::size_t>(-1)) {
            state = std::mbstate_t{};
            bytes[0] = '?';
            n = 1;
        }
        // Checked before appending, so a multibyte character is never split at the 99-byte cut.
        if (out.size() + n > ConvertedLimit)
            break;
        out.append(bytes, n);
    }
    return out;
}

bool AppendFetchLog(const FetchLogSources &sources, int collectionSteps, int collectionMinutes)
{
    const Clock &clock = sources.Time ? *sources.Time : Clock::Current();
    const uint32_t now = clock.TickCount();
    // Unsigned subtraction keeps the guard right across a wrap of the tick count. The attempt is
    // stored before writing, so a failed write also holds off the next try for 1500 ms.
    if (now - *sources.LastAttempt < GuardMs)
        return false;
    *sources.LastAttempt = now;

    const SettingsValues &settings = *sources.Settings;
    const SummaryMissions &summary = *sources.Summary;
    const auto label = [&](int index) {
        return ToSystemCodePage(sources.Text ? sources.Text(index)
                                             : GetMessageText(settings.Language, index));
    };

    const std::tm local = clock.LocalNow();
    const std::string dataTime =
        Format("%4d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
               local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    // Read before the new time is stored, so the record names the previous collection's time.
    const std::string lastTime = sources.SettingsFile->ReadString(Ini::Advance, Ini::LastFetchTime,
                                                                  "", Ini::LastFetchTimeSize);

    const int unitMode = settings.UnitMode == 1 ? 1 : 0;
    const std::string unit = label(unitMode == 1 ? Msg::MileUnit : Msg::LogKmUnit);
    const double totalDistance = DistanceShown(summary.TotalSteps, settings.StepSize, unitMode);
    // The speed is the shown distance per hour. For example, 6000 steps of 70 cm give 4.2 km, and
    // in 30 minutes that is 4.2 x 60 / 30 = 8.4, the middle band. A zero period gives 0 kcal,
    // since the speed would divide by zero.
    const double totalCalories =
        summary.TotalPeriod == 0
            ? 0.0
            : Calories(summary.TotalPeriod, totalDistance * 60 / summary.TotalPeriod,
                       settings.Weight);
    const double currentDistance = DistanceShown(collectionSteps, settings.StepSize, unitMode);
    const double currentCalories =
        collectionMinutes == 0
            ? 0.0
            : Calories(collectionMinutes, currentDistance * 60 / collectionMinutes,
                       settings.Weight);

    // The log is a text file with CR LF line ends; each record opens with a line break.
    std::string record;
    record += Format("\r\n%s: %s; ", label(Msg::DataTime).c_str(), dataTime.c_str());
    record += Format("%s:%-6d; ", label(Msg::LogTotalSteps).c_str(), summary.TotalSteps);
    record += Format("%s(%s):%s; ", label(Msg::LogTotalDistance).c_str(), unit.c_str(),
                     Decimal(totalDistance).c_str());
    record += Format("%s(KCal):%s; ", label(Msg::LogTotalCalorie).c_str(),
                     Decimal(totalCalories).c_str());
    record += Format("%s:%-6d; ", label(Msg::LogCurrentSteps).c_str(), collectionSteps);
    record += Format("%s(%s):%s; ", label(Msg::LogCurrentDistance).c_str(), unit.c_str(),
                     Decimal(currentDistance).c_str());
    record += Format("%s(KCal):%s; ", label(Msg::LogCurrentCalorie).c_str(),
                     Decimal(currentCalories).c_str());
    record += Format("%s: %s; ", label(Msg::LastDataTime).c_str(), lastTime.c_str());
    if (const FileResult appended = FileIo::Append(sources.LogPath, record); !appended) {
        CoreLog::Report(LogArea::Archive, "fetch log not written: " + appended.What);
        return false;
    }
    // Only reached after a successful append, so a failed write keeps the old LastFetchTime.
    sources.SettingsFile->WriteString(Ini::Advance, Ini::LastFetchTime, dataTime);
    return true;
}
