#pragma once

#include <QColor>
#include <QRegion>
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

    // Fills target with it; only what the painter's clip lets through is drawn. The
    // waves, the costly part, are drawn only over the parts of exposed (all of target
    // when exposed is empty), so that a small repaint costs little.
    void Paint(QPainter &painter, const QRectF &target, const QRegion &exposed = {}) const;

    // The sine the waves are drawn with, to 1e-7: std::sin would bring a few hundred
    // KiB of the maths library's tables into memory at start-up for a few hundred points.
    static double Sine(double x);

private:
    QColor m_top;
    QColor m_bottom;
    QColor m_wave;
    // Draws the waves over one part of target, a rectangle of the painter's units.
    void PaintWaves(QPainter &painter, const QRectF &target, const QRect &part) const;
    // A wave's height at x, both in design units, between its points.
    double WaveAt(int layer, double x) const;

    // The drawing's own units, stretched to whatever it fills.
    static constexpr int DesignWidth = 1200;
    static constexpr int DesignHeight = 720;
    // Each wave's height at every WaveStep design units, from the left edge to the right.
    static constexpr int WaveStep = 8;
    static constexpr int WavePoints = DesignWidth / WaveStep + 1;
    std::array<std::array<double, WavePoints>, 3> m_waves{};
};
