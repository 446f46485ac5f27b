#include "ui/Backdrop.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>

namespace
{

// The drawing's own coordinates, stretched to whatever it fills.
constexpr double DesignWidth = 1200;
constexpr double DesignHeight = 720;

} // namespace

Backdrop::Backdrop(QColor top, QColor bottom, QColor wave, int seed)
    : m_top(top), m_bottom(bottom), m_wave(wave)
{
    for (int layer = 0; layer < int(m_waves.size()); ++layer) {
        QPainterPath &path = m_waves[layer];
        const double base = DesignHeight * (0.70 + 0.08 * layer);
        const double amplitude = 26 + 10 * layer;
        const double phase = seed * 0.9 + layer * 1.7;
        path.moveTo(0, DesignHeight);
        for (int x = 0; x <= DesignWidth; x += 8)
            path.lineTo(x, base + amplitude * Sine(x / (180.0 + 40 * layer) + phase));
        path.lineTo(DesignWidth, DesignHeight);
        path.closeSubpath();
    }
}

std::optional<Backdrop> Backdrop::ForPicture(int id)
{
    switch (id) {
    case 199:
        return Backdrop(QColor(244, 242, 250), QColor(220, 214, 238), QColor(110, 90, 170), 4);
    case 206:
        return Backdrop(QColor(236, 243, 250), QColor(205, 222, 240), QColor(70, 120, 180), 1);
    case 207:
        return Backdrop(QColor(238, 247, 244), QColor(204, 232, 224), QColor(40, 140, 120), 2);
    case 208:
        return Backdrop(QColor(250, 246, 238), QColor(238, 226, 204), QColor(190, 140, 70), 3);
    default:
        return std::nullopt;
    }
}

double Backdrop::Sine(double x)
{
    // Reduced to [-pi/2, pi/2], where the odd series to x^11 is exact to 1e-7.
    constexpr double pi = 3.14159265358979323846;
    const double turns = x / (2 * pi);
    x -= 2 * pi * double(static_cast<long long>(turns < 0 ? turns - 0.5 : turns + 0.5));
    if (x > pi / 2)
        x = pi - x;
    else if (x < -pi / 2)
        x = -pi - x;
    const double x2 = x * x;
    return x * (1 - x2 / 6 * (1 - x2 / 20 * (1 - x2 / 42 * (1 - x2 / 72 * (1 - x2 / 110)))));
}

void Backdrop::Paint(QPainter &painter, const QRectF &target) const
{
    if (target.isEmpty())
        return;
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / DesignWidth, target.height() / DesignHeight);
    const QRectF all(0, 0, DesignWidth, DesignHeight);

    QLinearGradient wash(0, 0, 0, DesignHeight);
    wash.setColorAt(0, m_top);
    wash.setColorAt(1, m_bottom);
    painter.fillRect(all, wash);

    painter.setRenderHint(QPainter::Antialiasing);
    for (int layer = 0; layer < int(m_waves.size()); ++layer) {
        QColor colour = m_wave;
        colour.setAlpha(28 + 14 * layer);
        painter.fillPath(m_waves[layer], colour);
    }

    // A faint light from the upper left keeps the labels' area bright; beyond its
    // radius it adds nothing, so only the square around it is filled.
    const QPointF centre(DesignWidth * 0.2, DesignHeight * 0.1);
    const double radius = DesignWidth * 0.6;
    QRadialGradient light(centre, radius);
    light.setColorAt(0, QColor(255, 255, 255, 90));
    light.setColorAt(1, QColor(255, 255, 255, 0));
    const QRectF reach(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
    painter.fillRect(all.intersected(reach), light);
    painter.restore();
}
