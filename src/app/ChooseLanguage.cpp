/*
 * Maps a locale's abbreviated language name to a language number and reads the stored language
 * from the settings, falling back to that mapping.
 */
#include "app/ChooseLanguage.h"

#include "app/ProfileFile.h"

int LanguageFromLocaleName(std::string_view abbreviatedLanguageName)
{
    if (abbreviatedLanguageName == "CHT")
        return 1;
    if (abbreviatedLanguageName == "CHS")
        return 2;
    return 0;
}

int ChooseLanguage(const ProfileFile &settings, std::string_view abbreviatedLanguageName)
{
    return settings.ReadInt("Advance", "Language", LanguageFromLocaleName(abbreviatedLanguageName));
}
