#pragma once

#include <QLocale>
#include <string>

// The abbreviated name of a locale's language, in the form the language choice reads:
// "CHT" for Chinese as written in Taiwan, Hong Kong and Macau (traditional script),
// "CHS" for Chinese as written in mainland China and Singapore (simplified script),
// else the upper-case three-letter ISO 639-2 code of the language ("ENG", "DEU").
std::string LocaleLanguageName(const QLocale &locale);

// The same for the system's locale (LANG, LC_ALL and friends).
std::string SystemLanguageName();
