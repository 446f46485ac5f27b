/*
 * Converts dialog units into pixels by rounded integer scaling. The base units of each font are
 * measured once per thread and then reused.
 */
#include "ui/DialogUnits.h"

#include <QFontMetrics>
#include <QHash>
#include <QPoint>
#include <cstdlib>

int MulDiv(int a, int b, int c)
{
    // A zero divisor gives -1 instead of dividing.
    if (c == 0)
        return -1;
    // The product is taken in 64 bits so that two large ints cannot overflow.
    const long long product = static_cast<long long>(a) * b;
    const long long half = std::llabs(static_cast<long long>(c)) / 2;
    // Half the divisor is added to the magnitude before dividing. For example, 5·6/4 = 7.5 gives
    // (30+2)/4 = 8, and with a=-5 it gives -8.
    const bool negative = (product < 0) != (c < 0);
    const long long magnitude =
        (std::llabs(product) + half) / std::llabs(static_cast<long long>(c));
    return static_cast<int>(negative ? -magnitude : magnitude);
}

DialogUnits::DialogUnits(const QFont &font)
{
    // Measuring shapes a line of text, and every control a page places asks for the
    // units of the same font: each font is measured once.
    thread_local QHash<QString, QPoint> measured;
    // Fonts with the same key share one measurement.
    const QString key = font.key();
    if (const auto known = measured.constFind(key); known != measured.constEnd()) {
        m_baseX = known->x();
        m_baseY = known->y();
        return;
    }
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // letters/26 is twice the average letter width, so (…+1)/2 rounds it. For example, 312 pixels
    // gives 12, then 6. The minimum of 1 keeps the scale from being zero.
    m_baseX = qMax(1, (letters / 26 + 1) / 2);
    m_baseY = qMax(1, metrics.height());
    measured.insert(key, QPoint(m_baseX, m_baseY));
}

int DialogUnits::X(int units) const
{
    return MulDiv(units, m_baseX, 4);
}

int DialogUnits::Y(int units) const
{
    return MulDiv(units, m_baseY, 8);
}

QRect DialogUnits::Rect(int x, int y, int width, int height) const
{
    return QRect(X(x), Y(y), X(width), Y(height));
}

QFont DialogUnits::DialogFont()
{
    // Uses a sans-serif family at 12 pixels, so the layout does not follow the screen's point
    // scaling.
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(12);
    return font;
}
