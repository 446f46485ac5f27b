#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The catalogue of user texts: 165 entries (0..164) in six languages.
// Language numbers: 0 English, 1 traditional Chinese, 2 simplified Chinese, 3 German,
// 4 French, 5 Spanish; any other number gives English.
inline constexpr int MessageCount = 165;
inline constexpr int LanguageCount = 6;

// The text of an entry in a language. An index outside 0..164 gives an empty text.
// Returned by value, so a result never changes under its holder however many lookups
// follow.
std::u16string GetMessageText(int language, int index);

// The embedded translation text of a language 1..5 as stored (UTF-16 little-endian
// with byte-order mark); empty for English and for any other number.
std::span<const unsigned char> TranslationText(int language);
