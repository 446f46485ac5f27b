#pragma once

#include <QColor>
#include <QPainterPath>
#include <QSize>

#include <array>
#include <optional>

class QPainter;
class QRectF;

// A page background: a soft vertical wash, three faint waves near the bottom and a light
// from the upper left. It is drawn at the size of the page while painting, so that it
// stays sharp on any screen and the program carries no pixels for it.
class Backdrop
{
public:
    Backdrop(QColor top, QColor bottom, QColor wave, int seed);

    // The backdrop that background picture number `id` names (199, 206, 207, 208);
    // none for any other number.
    static std::optional<Backdrop> ForPicture(int id);

    // The size it is shown at when it is not stretched over a page.
    static QSize NaturalSize() { return QSize(720, 432); }

    // Fills target with it; only what the painter's clip lets through is drawn.
    void Paint(QPainter &painter, const QRectF &target) const;

    // The sine the waves are drawn with, to 1e-7: std::sin would bring a few hundred
    // KiB of the maths library's tables into memory at start-up for a few hundred points.
    static double Sine(double x);

private:
    QColor m_top;
    QColor m_bottom;
    QColor m_wave;
    // The waves in design units (DesignWidth x DesignHeight), made once.
    std::array<QPainterPath, 3> m_waves;
};
