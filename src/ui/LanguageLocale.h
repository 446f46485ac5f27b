#pragma once

#include <QLocale>

// The locale whose month and weekday names and date forms go with a program language
// (0 English, 1 traditional Chinese, 2 simplified Chinese, 3 German, 4 French, 5 Spanish;
// any other number gives English).
QLocale LocaleOfLanguage(int language);
