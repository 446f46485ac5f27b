#pragma once

#include <string>
#include <string_view>

// The program's UTF-16 texts as UTF-8, for logs and files that want bytes. A lone
// surrogate is written as the three bytes of its own code point, so nothing is dropped.
std::string ToUtf8(std::u16string_view text);
