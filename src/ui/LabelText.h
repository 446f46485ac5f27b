#pragma once

#include <QString>

// A name followed by its colon, as a label before a value is written in a program
// language: French puts a no-break space before the colon, the two Chinese languages
// write the full-width colon "：", the others a plain colon.
QString LabelText(const QString &name, int language);
