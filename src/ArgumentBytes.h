#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <string_view>

// Linux passes arguments as bytes, and a file name need not be UTF-8 (one written by an
// older system in Latin-1, say). Qt's own argument list turns such bytes into U+FFFD for
// good. These keep them: UTF-8 reads as usual, and each byte that is not part of a
// well-formed UTF-8 character becomes one of the lone surrogates U+DC80 to U+DCFF, which
// UTF-8 text never holds, so that ArgumentBytes gives back exactly the bytes typed.

// The arguments as text, argv[0] first.
QStringList ArgumentTexts(int argc, char **argv);
// One argument as text.
QString ArgumentText(std::string_view bytes);
// The bytes an argument's text (or a part of it) stood for.
std::string ArgumentBytes(const QString &text);
