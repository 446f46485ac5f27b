#pragma once

#include <string_view>

// The language a system suggests by the abbreviated name of its locale's language:
// "CHT" gives 1 (traditional Chinese), "CHS" gives 2 (simplified Chinese), any other
// name 0 (English). The comparison is exact, as the system writes these names.
// At start it is the default of [Advance] Language (ReadLanguageSetting); the Linux
// layer supplies the name (SystemLanguageName).
int LanguageFromLocaleName(std::string_view abbreviatedLanguageName);
