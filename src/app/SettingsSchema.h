#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

// The one schema of the settings file Stridon2.INI: the names of its sections and
// keys, the defaults that apply when a key is absent, and the forms in which values
// are written. Every part that reads or writes a key uses these names and helpers, so
// the file keeps one form whoever writes it.
namespace Ini
{

// Sections.
inline constexpr std::string_view Advance = "Advance";
inline constexpr std::string_view Current = "Current";
inline constexpr std::string_view Summary = "Summary";
inline constexpr std::string_view Personal = "Personal";
inline constexpr std::string_view Mission = "Mission";
inline constexpr std::string_view Sleep = "Sleep";
inline constexpr std::string_view LastChange = "LastChange";
inline constexpr std::string_view PreCopy = "PreCopy";
inline constexpr std::string_view Update = "Update";

// [Advance]
inline constexpr std::string_view Language = "Language";
inline constexpr std::string_view ForceUpgrade = "ForceUpgrade";
inline constexpr std::string_view AutoUpgrade = "AutoUpgrade";
inline constexpr std::string_view AutoConfirm = "AutoConfirm";
inline constexpr std::string_view FetchingLog = "FetchingLog";
inline constexpr std::string_view ExtraEXE = "ExtraEXE";
inline constexpr std::string_view ExtraEXEFileName = "ExtraEXEFileName";
inline constexpr std::string_view EnableRunExtraEXE = "EnableRunExtraEXE";
inline constexpr std::string_view Debug = "Debug";
inline constexpr std::string_view DisplayMode = "DisplayMode";
inline constexpr std::string_view ManualFineTune = "ManualFineTune";
inline constexpr std::string_view UpdateURL = "UpdateURL";
inline constexpr std::string_view LastFetchTime = "LastFetchTime";
// [Current]
inline constexpr std::string_view UnitMode = "UnitMode";
inline constexpr std::string_view ReportMode = "ReportMode";
// [Summary]
inline constexpr std::string_view TotalSteps = "TotalSteps";
inline constexpr std::string_view TotalPeriod = "TotalPeriod";
// [Personal]
inline constexpr std::string_view Birthday = "Birthday";
inline constexpr std::string_view Height = "Height";
inline constexpr std::string_view WeightGrams = "Weight_g";
inline constexpr std::string_view WeightKilograms = "Weight";
inline constexpr std::string_view StepSize = "StepSize";
// [Mission], each with the prefix "A_" or "B_" (see MissionKey)
inline constexpr std::string_view Mode = "Mode";
inline constexpr std::string_view Status = "Status";
inline constexpr std::string_view Goes = "Goes";
inline constexpr std::string_view CurSteps = "CurSteps";
inline constexpr std::string_view CurPeriodM = "CurPeriodM";
inline constexpr std::string_view StartTime = "StartTime";
inline constexpr std::string_view StartClock = "StartClock";
// [Sleep]
inline constexpr std::string_view SlightMoving = "SlightMoving";
// [LastChange]
inline constexpr std::string_view HourMode = "HourMode";
inline constexpr std::string_view FineTune = "FineTune";
inline constexpr std::string_view Date = "Date";
// [PreCopy]
inline constexpr std::string_view Path = "Path";
inline constexpr std::string_view Enable = "Enable";
// [Update]; the first key really ends in a blank.
inline constexpr std::string_view LocalStamp = "Local ";
inline constexpr std::string_view ServerStamp = "Server";

// Defaults of keys whose default is not 0 or empty.
inline constexpr int DefaultAutoUpgrade = 1;
inline constexpr int DefaultManualFineTune = 1;
inline constexpr int DefaultBirthday = 20000201;
inline constexpr std::string_view DefaultGoes = "0.0";

// Buffer sizes of the text keys (the longest text read is one less).
inline constexpr std::size_t ExtraEXEFileNameSize = 512;
inline constexpr std::size_t UpdateURLSize = 512;
inline constexpr std::size_t LastFetchTimeSize = 80;
inline constexpr std::size_t GoesSize = 100;
inline constexpr std::size_t StartClockSize = 32;

// "A_<name>" for mission 0, "B_<name>" for mission 1.
std::string MissionKey(int mission, std::string_view name);

// Value forms of the writers.
// "%d": signed decimal integer.
std::string FormatInt(int value);
// "%d" of the 32-bit millisecond tick, written as a signed number.
std::string FormatTick(uint32_t tick);
// "%lld" of wall-clock seconds.
std::string FormatSeconds(int64_t seconds);
// "%f": six digits after the point, always with a point whatever the locale.
std::string FormatFraction(double value);
// "0" or "1".
std::string_view FormatFlag(bool on);
// "%4d-%02d-%02d %02d:%02d:%02d" of a local time, year first.
std::string FormatDateTime(const std::tm &local);

// Reading a "%f" text as a decimal fraction: leading blanks, a sign, digits with an
// optional point and exponent; text after the number is ignored; no number (or one
// beyond the range of a double) reads as 0. Independent of the locale.
double ParseFraction(std::string_view text);
// Reading a "%lld" text: an optional minus sign and digits, nothing else; anything else
// (or a number beyond 64 bits) reads as no value.
std::optional<int64_t> ParseSeconds(std::string_view text);

} // namespace Ini
