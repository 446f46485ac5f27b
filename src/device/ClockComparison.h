#pragma once

#include "platform/ScsiTransport.h"

#include <ctime>
#include <string>

// How far the device clock is from the PC's, from a status answer.
struct ClockComparison {
    std::string PcTimeText;    // "%4d-%02d-%02d %02d:%02d:%02d"
    std::string WatchTimeText; // device clock, same form; empty when its date is invalid
    std::string LastSetText;   // empty when never set
    std::string DifferenceText;
    bool WatchTimeValid = false;
    bool EverSet = false;   // the last-set date is present and valid
    double Difference = 0;  // D: device minus PC, seconds
    double Days = 0;        // N: days since the last time set
    int DeviceFineTune = 0; // byte 31 as signed
    int TAdj = 0;
    int TAdjSuggested = 0;
};

// "%4d-%02d-%02d %02d:%02d:%02d" of a local time.
std::string FormatTimeText(const std::tm &local);

// Compares the clocks in a status answer with the PC time (seconds since the epoch,
// taken as local time). Byte 24 or byte 26 of 0 means never set; a date that does not
// exist counts as never set too (and, for the device clock, gives no difference).
ClockComparison CompareClocks(const DeviceBlock &answer, std::time_t pcTime, bool manualFineTune);

// The clock message (catalogue text 88) with its %c and %S fields filled in order:
// drive, model code, variant letter, last-set, PC time, device time, difference.
std::u16string FormatClockMessage(std::u16string_view format, char drive, char variantLetter,
                                  const ClockComparison &comparison);
