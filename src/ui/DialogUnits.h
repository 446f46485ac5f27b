#pragma once

#include <QFont>
#include <QRect>

// Converts dialog units into pixels with the base units of a dialog font: a horizontal
// unit is a quarter of the font's average character width, a vertical unit an eighth of
// its height.
class DialogUnits
{
public:
    explicit DialogUnits(const QFont &font);
    DialogUnits(int baseX, int baseY) : m_baseX(baseX), m_baseY(baseY) {}

    int X(int units) const;
    int Y(int units) const;
    QRect Rect(int x, int y, int width, int height) const;
    int BaseX() const { return m_baseX; }
    int BaseY() const { return m_baseY; }

    // The font every window of the program is laid out with.
    static QFont DialogFont();

private:
    int m_baseX = 6;
    int m_baseY = 13;
};

// a * b / c rounded half away from zero, as the classic MulDiv rounds.
int MulDiv(int a, int b, int c);
