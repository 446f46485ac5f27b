#pragma once

#include <string_view>

class ProfileFile;

// The language a system suggests by the abbreviated name of its locale's language:
// "CHT" gives 1 (traditional Chinese), "CHS" gives 2 (simplified Chinese), any other
// name 0 (English). The comparison is exact, as the system writes these names.
int LanguageFromLocaleName(std::string_view abbreviatedLanguageName);

// The language at start: [Advance] Language from the settings file when present,
// else the system's suggestion. The stored number is taken as it is; a number outside
// 0..5 shows English (the catalogue's rule), and the user options page can mend it.
int ChooseLanguage(const ProfileFile &settings, std::string_view abbreviatedLanguageName);
