/*
 * Maps the two Chinese abbreviations to language numbers and anything else to 0.
 */
#include "app/LanguageFromLocaleName.h"

int LanguageFromLocaleName(std::string_view abbreviatedLanguageName)
{
    if (abbreviatedLanguageName == "CHT")
        return 1;
    if (abbreviatedLanguageName == "CHS")
        return 2;
    return 0;
}
