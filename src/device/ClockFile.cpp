/*
 * Reads and writes CLOCK.TXT on a file device, following how the device itself handles the file.
 * LoadClockText reproduces the device's reading: CR LF pairs become LF, the text is cut into
 * buffer-sized pieces, each piece is cut at a zero byte, and keys are matched, after which the
 * values are clamped. For a time set, ClockFileTimeSetText keeps the old file's other lines behind
 * fresh Date, Time, TAdj and HMod lines, and RewriteClockFile writes the result and records the
 * change in the settings file. For a factory set-up, ClockFileFactoryText builds the whole file
 * from the record, and WriteFactoryClockFile writes it before the marker file. TextModeRead and
 * TextModeWrite convert line ends at the disk boundary.
 */
#include "device/ClockFile.h"

#include "app/ProfileFile.h"
#include "app/SettingsSchema.h"
#include "device/CommandBlock.h"
#include "device/FindRootFile.h"
#include "device/MarkerFile.h"
#include "platform/Clock.h"
#include "platform/CoreLog.h"
#include "platform/FileIo.h"
#include "platform/ReadWholeFile.h"
#include "platform/Volumes.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

namespace
{

// The file as a text-mode read sees it: CR LF pairs arrive as LF.
std::string TextModeRead(const std::string &bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Only a CR directly followed by LF is dropped; a lone CR stays in the text.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;
        text += bytes[i];
    }
    return text;
}

// Text as a text-mode write puts it on disk: every LF becomes CR LF.
std::string TextModeWrite(std::string_view text)
{
    std::string bytes;
    bytes.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        if (c == '\n')
            bytes += '\r';
        bytes += c;
    }
    return bytes;
}

// Splits text the way reading lines into a buffer of `size` bytes does: each piece ends
// after a line end or when size - 1 characters were read.
std::vector<std::string_view> Pieces(std::string_view text, std::size_t size)
{
    std::vector<std::string_view> pieces;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t length = 0;
        // One byte of the buffer is kept for the terminator, so with size 128 a 300-character line
        // and its LF give pieces of 127, 127 and 47 characters. The LF counts toward the piece it
        // ends.
        while (at + length < text.size() && length < size - 1) {
            ++length;
            if (text[at + length - 1] == '\n')
                break;
        }
        pieces.push_back(text.substr(at, length));
        at += length;
    }
    return pieces;
}

// A piece as the string functions see it: up to its first zero byte.
std::string_view AsCString(std::string_view piece)
{
    const std::size_t zero = piece.find('\0');
    // Anything after a zero byte in a piece is never seen by the key matching.
    return zero == std::string_view::npos ? piece : piece.substr(0, zero);
}

// The signed decimal number at the start of the text, after blanks; empty when there is
// none. Values beyond the int range are held at its ends.
std::optional<int> ReadDecimal(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i == text.size() || !std::isdigit(static_cast<unsigned char>(text[i])))
        return std::nullopt;
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = std::min<long long>(value * 10 + (text[i] - '0'), 1LL << 40);
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// A display-order character: digits stand for 0..9, letters for their place in the
// alphabet counted from 0; anything else ends the list.
std::optional<int> DispValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (std::isalpha(static_cast<unsigned char>(c)))
        return std::tolower(static_cast<unsigned char>(c)) - 'a';
    return std::nullopt;
}

void LoadLine(std::string_view line, DeviceSettingsRecord &record)
{
    // The key may sit anywhere in the line, so "xTAdj=5" matches too. The value is everything
    // after the first occurrence, including any LF.
    const auto value = [line](std::string_view key) -> std::optional<std::string_view> {
        const std::size_t at = line.find(key);
        if (at == std::string_view::npos)
            return std::nullopt;
        return line.substr(at + key.size());
    };
    // The order of this chain decides which key wins when a line holds several. Any line
    // containing "Demo=" is ignored entirely.
    if (value("Demo=")) {
        return;
    } else if (auto text = value("UStr=")) {
        // The line end, when the piece has one, belongs to the message.
        record.UStr.fill(0);
        // At most 36 bytes are taken; the rest of the field stays zero.
        std::memcpy(record.UStr.data(), text->data(), std::min<std::size_t>(text->size(), 36));
    } else if (auto hex = value("UPic=")) {
        // Bytes not filled stay 0xFF, which ClockFileFactoryText treats as the end of the picture.
        record.UPic.fill(0xFF);
        // Reading stops at the first pair that is not two hex digits; an odd last digit is
        // dropped.
        for (std::size_t i = 0; i < 39 && 2 * i + 1 < hex->size(); ++i) {
            const int high = HexDigit((*hex)[2 * i]);
            const int low = HexDigit((*hex)[2 * i + 1]);
            if (high < 0 || low < 0)
                break;
            record.UPic[i] = static_cast<uint8_t>(high * 16 + low);
        }
    } else if (auto disp = value("Disp=")) {
        // Positions past the end of the list keep their earlier values. A letter such as 'C' gives
        // 2, and values up to 25 are possible until the clamp in LoadClockText.
        for (std::size_t i = 0; i < 10 && i < disp->size(); ++i) {
            const auto entry = DispValue((*disp)[i]);
            if (!entry)
                break;
            record.Disp[i] = *entry;
        }
    } else if (auto tadj = value("TAdj=")) {
        if (const auto number = ReadDecimal(*tadj)) {
            record.TAdj = *number;
            // A TAdj read from the file is also taken as the suggestion.
            record.TAdjSuggested = *number;
        }
    } else if (auto sped = value("Sped=")) {
        if (const auto number = ReadDecimal(*sped))
            record.Sped = *number;
    } else if (auto hmod = value("HMod=")) {
        if (const auto number = ReadDecimal(*hmod))
            record.HMod = *number;
    }
}

std::string Printf(const char *format, int a, int b, int c)
{
    char text[96];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

} // namespace

void LoadClockText(std::string_view text, DeviceSettingsRecord &record)
{
    const std::string lines = TextModeRead(std::string(text));
    // The 128 matches the device reader's line buffer, giving lines of at most 127 characters.
    for (std::string_view piece : Pieces(lines, 128))
        LoadLine(AsCString(piece), record);
    // The clamps run once after all lines, so they also apply to reset values that no line
    // changed.
    for (int &entry : record.Disp)
        entry = std::clamp(entry, 0, 10);
    record.TAdj = std::clamp(record.TAdj, -99, 99);
    record.Sped = std::clamp(record.Sped, 0, 8);
}

bool ReadClockFile(const std::filesystem::path &driveRoot, DeviceSettingsRecord &record)
{
    // The reset happens even when there is no drive, so the record never keeps an earlier device's
    // values.
    ResetBeforeClockFile(record);
    if (driveRoot.empty())
        return false;
    const auto bytes = ReadWholeFile(FindRootFile(driveRoot, ClockFileName));
    // A missing or unreadable file loads as empty text, which leaves the reset values, clamped.
    LoadClockText(bytes ? *bytes : std::string(), record);
    return bytes.has_value();
}

bool ReadClockFile(char driveLetter, DeviceSettingsRecord &record)
{
    return ReadClockFile(
        driveLetter ? Volumes::Current().RootPath(driveLetter) : std::filesystem::path(), record);
}

std::string ClockFileTimeSetText(std::string_view oldText, int fineTune, int hourMode,
                                 const std::tm &localTime)
{
    std::string kept;
    const std::string lines = TextModeRead(std::string(oldText));
    // Unlike a reader that stops as soon as the end of the file is reached, the last
    // line is kept even when it has no line end: the device reads it too.
    for (std::string_view piece : Pieces(lines, 200)) {
        std::size_t length = 0;
        while (length < piece.size()) {
            const auto c = static_cast<unsigned char>(piece[length]);
            // Only bytes 0x20 to 0x7F are kept, so the line's LF and anything after a control or
            // non-ASCII byte are dropped.
            if (c < 0x20 || c > 0x7F)
                break;
            ++length;
        }
        const std::string_view line = piece.substr(0, length);
        if (line.empty())
            continue;
        // Old Date, Time, TAdj and HMod lines are dropped because fresh ones are written first;
        // "REM :" comment lines are dropped too.
        const std::string_view head = line.substr(0, 5);
        if (head == "Date=" || head == "Time=" || head == "TAdj=" || head == "REM :" ||
            head == "HMod=")
            continue;
        // The first line that would take the kept text past 2048 characters ends the copy, and
        // that line and all after it are lost.
        if (kept.size() + line.size() > 2048)
            break;
        kept.append(line);
        kept += '\n';
    }
    std::string text = Printf("Date=%4d%02d%02d\n", localTime.tm_year + 1900, localTime.tm_mon + 1,
                              localTime.tm_mday);
    text += Printf("Time=%02d%02d%02d\n", localTime.tm_hour, localTime.tm_min, localTime.tm_sec);
    // Printf always takes three ints; the 0 fills the unused one.
    text += Printf("TAdj=%d\nHMod=%d\n", fineTune, hourMode, 0);
    text += kept;
    return text;
}

bool RewriteClockFile(const std::filesystem::path &driveRoot, int fineTune, int hourMode,
                      const std::tm &localTime, ProfileFile &settings)
{
    bool written = false;
    if (!driveRoot.empty()) {
        const std::filesystem::path file = FindRootFile(driveRoot, ClockFileName);
        const auto old = ReadWholeFile(file);
        std::error_code ec;
        // The error_code form does not throw. A file that is not found is written new, while any
        // other status, including a failed query, leaves the file alone.
        if (!old &&
            std::filesystem::status(file, ec).type() != std::filesystem::file_type::not_found) {
            // A file that is there but cannot be read keeps its lines: the clock lines alone
            // in its place would lose the device's message, picture and display order.
            CoreLog::Report(LogArea::Device,
                            "clock file not read, so not replaced: " + file.string());
        } else {
            const FileResult result = FileIo::WriteAtomic(
                file, TextModeWrite(ClockFileTimeSetText(old ? *old : std::string(), fineTune,
                                                         hourMode, localTime)));
            if (!result)
                CoreLog::Report(LogArea::Device, "clock file not written: " + result.What);
            written = static_cast<bool>(result);
        }
    }
    // The settings are stored even when there is no drive root or the write failed.
    settings.WriteString(Ini::LastChange, Ini::Date, Ini::FormatDateTime(localTime));
    settings.WriteString(Ini::LastChange, Ini::FineTune, Ini::FormatInt(fineTune));
    settings.WriteString(Ini::LastChange, Ini::HourMode, Ini::FormatInt(hourMode));
    return written;
}

bool RewriteClockFile(char driveLetter, int fineTune, int hourMode, ProfileFile &settings)
{
    return RewriteClockFile(driveLetter ? Volumes::Current().RootPath(driveLetter)
                                        : std::filesystem::path(),
                            fineTune, hourMode, Clock::Current().LocalNow(), settings);
}

std::string ClockFileFactoryText(DeviceSettingsRecord &record, const std::tm &localTime)
{
    std::string message;
    // Characters outside 0x20 to 0x7F are removed, so the message written and the record's message
    // stay the same.
    for (char c : record.Message())
        if (static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) <= 0x7F)
            message += c;
    record.SetMessage(message);

    std::string text = "UStr=" + message + "\n";
    text += "UPic=";
    // The picture stops at the first 0xFF byte or after 39 bytes, matching what the loader fills.
    for (int i = 0; i < 39 && record.UPic[i] != 0xFF; ++i) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", record.UPic[i]);
        text += hex;
    }
    text += "\nDisp=";
    for (int entry : record.Disp)
        text += static_cast<char>('A' + entry);
    text += "\n";
    // The fine tune the factory command block carries: TAdj held to the device's range.
    text += Printf("Sped=%d\nTAdj=%d\n", record.Sped,
                   FineTuneToSend(record, true, CommandBlockForm::Factory), 0);
    char stamp[64];
    // A single strftime call writes both the Date and the Time lines.
    std::strftime(stamp, sizeof stamp, "Date=%Y%m%d\nTime=%H%M%S", &localTime);
    text += stamp;
    text += "\n";
    text += Printf("HMod=%d\n", record.HMod, 0, 0);
    return text;
}

bool WriteFactoryClockFile(const std::filesystem::path &driveRoot, char driveLetter,
                           DeviceSettingsRecord &record, const std::tm &localTime)
{
    if (driveRoot.empty())
        return false;
    const FileResult result =
        FileIo::WriteAtomic(FindRootFile(driveRoot, ClockFileName),
                            TextModeWrite(ClockFileFactoryText(record, localTime)));
    if (!result) {
        CoreLog::Report(LogArea::Device, "clock file not written: " + result.What);
        return false;
    }
    // The marker is written only after CLOCK.TXT has been written.
    WriteMarkerFile(driveRoot, driveLetter, MarkerForm::Empty);
    return true;
}

bool WriteFactoryClockFile(char driveLetter, DeviceSettingsRecord &record)
{
    return WriteFactoryClockFile(driveLetter ? Volumes::Current().RootPath(driveLetter)
                                             : std::filesystem::path(),
                                 driveLetter, record, Clock::Current().LocalNow());
}
