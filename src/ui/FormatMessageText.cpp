/*
 * Fills printf-style conversions of a catalogue text with string values in order, never reading
 * past the end of the list.
 */
#include "ui/FormatMessageText.h"

namespace
{

bool IsConversion(QChar c)
{
    return c == u'd' || c == u'i' || c == u'u' || c == u's' || c == u'S' || c == u'c';
}

bool IsModifier(QChar c)
{
    // No blank flag: "100% sure" is text.
    return c.isDigit() || c == u'-' || c == u'+' || c == u'#' || c == u'.' || c == u'l' ||
           c == u'h';
}

} // namespace

QString FormatMessageText(const QString &format, const QStringList &values)
{
    QString out;
    out.reserve(format.size() + 16);
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] != u'%') {
            out += format[i];
            continue;
        }
        // A doubled "%" writes a single "%" and skips the second one.
        if (i + 1 < format.size() && format[i + 1] == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        // Flags, width, precision and length letters are skipped to reach the conversion letter.
        while (end < format.size() && IsModifier(format[end]))
            ++end;
        if (end < format.size() && IsConversion(format[end])) {
            // Conversions beyond the values are dropped, but the counter still advances. For
            // example, "%d of %s" with {"3"} gives "3 of ".
            if (next < values.size())
                out += values[next];
            ++next;
            i = end;
        } else {
            // A "%" not followed by a conversion is kept, and the scan goes on from the next
            // character.
            out += u'%';
        }
    }
    return out;
}
