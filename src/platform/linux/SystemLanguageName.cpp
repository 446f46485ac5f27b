/*
 * Turns a QLocale into the short language name the language choice reads. Chinese is split into
 * CHT or CHS, first by territory and then by script. Every other language becomes its upper-cased
 * ISO 639-2/T code. SystemLanguageName applies this to QLocale::system().
 */
#include "platform/linux/SystemLanguageName.h"

std::string LocaleLanguageName(const QLocale &locale)
{
    if (locale.language() == QLocale::Chinese) {
        switch (locale.territory()) {
        case QLocale::Taiwan:
        case QLocale::HongKong:
        case QLocale::Macau:
            return "CHT";
        case QLocale::China:
        case QLocale::Singapore:
            return "CHS";
        default:
            break;
        }
        // Chinese of another territory: the script decides ("zh_Hant_US").
        return locale.script() == QLocale::TraditionalChineseScript ? "CHT" : "CHS";
    }
    // Part2T asks for the terminology code, so German gives "DEU" rather than the bibliographic
    // "GER".
    return QLocale::languageToCode(locale.language(), QLocale::ISO639Part2T)
        .toUpper()
        .toStdString();
}

std::string SystemLanguageName()
{
    return LocaleLanguageName(QLocale::system());
}
