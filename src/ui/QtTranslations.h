#pragma once

#include <QString>

// Qt's own texts (the standard buttons of message boxes, the file chooser) in the
// program's language, taken from the translations Qt ships (qtbase_<locale>.qm in Qt's
// translations folder).
class QtTranslations
{
public:
    // Puts Qt's texts into a program language (0 English, 1 traditional Chinese,
    // 2 simplified Chinese, 3 German, 4 French, 5 Spanish; any other number English),
    // replacing the language applied before. Returns false when that language's
    // translations cannot be loaded: Qt's texts are then English.
    static bool Apply(int language);

    // Qt's name of a program language's translations ("de", "zh_TW"); empty for English.
    static QString LocaleName(int language);
};
