/*
 * Maps a program language code to a locale: 1 Traditional Chinese for Taiwan, 2 Simplified Chinese
 * for China, 3 German, 4 French and 5 Spanish. Any other code gives US English.
 */
#include "ui/LanguageLocale.h"

QLocale LocaleOfLanguage(int language)
{
    switch (language) {
    case 1:
        return QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan);
    case 2:
        return QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
    case 3:
        return QLocale(QLocale::German, QLocale::Germany);
    case 4:
        return QLocale(QLocale::French, QLocale::France);
    case 5:
        return QLocale(QLocale::Spanish, QLocale::Spain);
    default:
        return QLocale(QLocale::English, QLocale::UnitedStates);
    }
}
