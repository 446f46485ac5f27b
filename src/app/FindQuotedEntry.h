#pragma once

#include <cstddef>
#include <optional>
#include <string>

// A translation text is UTF-16 little-endian (byte-order mark first) written as an
// array of string literals: entry n is what stands between quote characters 2n + 1 and
// 2n + 2. Six code points count as quote characters, so a translator may use the
// quotes of his own language, but no other quote may occur anywhere in the text.
bool IsCatalogueQuote(char16_t unit);

// Entries are cut to this many units.
inline constexpr std::size_t MaxEntryUnits = 255;

// Entry `index` of a translation text of `sizeInBytes` bytes (an odd last byte is
// ignored): the units after quote 2 * index + 1 up to the next quote or the end of
// the text, at most MaxEntryUnits, cut at a zero unit, with its backslash sequences
// expanded (ExpandLineEscapes). Nothing when the text holds no such entry.
std::optional<std::u16string> FindQuotedEntry(const unsigned char *text, std::size_t sizeInBytes,
                                              int index);

// Replaces, within the first `limit` units, every backslash followed by "n" by a
// carriage return and a line feed, and every backslash followed by "t" by a blank and
// a tab. Each pair becomes a pair, so the length never changes.
void ExpandLineEscapes(std::u16string &text, std::size_t limit = 256);
