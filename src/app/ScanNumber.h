#pragma once

#include <optional>
#include <string_view>

// Reading a number from the start of a typed text, as formatted input reads it: leading
// blanks (space, tab, line breaks) are skipped, then an optional sign and the number;
// reading stops at the first character that does not fit, and what follows is ignored.
// No number at all gives nothing, so the caller can keep what it had.

// A decimal integer; one beyond the range of int is held at the nearest end of it.
std::optional<int> ScanInt(std::string_view text);

// A decimal fraction: digits with an optional point (".5" and "5." count) and an optional
// exponent. The point is always "." whatever the locale. One beyond the range of a double
// gives nothing.
std::optional<double> ScanFraction(std::string_view text);
