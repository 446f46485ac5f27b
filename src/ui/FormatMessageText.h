#pragma once

#include <QString>
#include <QStringList>

// Fills the conversions of a catalogue text ("%d", "%s", "%S", "%c", with flags other
// than the blank, width, precision or length letters between) with the values in order, and turns
// "%%" into "%". A catalogue text comes from a translation file, so a conversion without a value is
// left out instead of reading what is not there, and any other "%" stays as it is.
QString FormatMessageText(const QString &format, const QStringList &values);
