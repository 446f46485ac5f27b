#include "ui/Backdrop.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>
#include <QRadialGradient>

#include <algorithm>

Backdrop::Backdrop(QColor top, QColor bottom, QColor wave, int seed)
    : m_top(top), m_bottom(bottom), m_wave(wave)
{
    for (int layer = 0; layer < int(m_waves.size()); ++layer) {
        const double base = DesignHeight * (0.70 + 0.08 * layer);
        const double amplitude = 26 + 10 * layer;
        const double phase = seed * 0.9 + layer * 1.7;
        for (int i = 0; i < WavePoints; ++i) {
            const double x = i * WaveStep;
            m_waves[layer][i] = base + amplitude * Sine(x / (180.0 + 40 * layer) + phase);
        }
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

double Backdrop::WaveAt(int layer, double x) const
{
    const auto &heights = m_waves[layer];
    const double at = std::clamp(x, 0.0, double(DesignWidth)) / WaveStep;
    const int left = std::min(int(at), WavePoints - 2);
    const double share = at - left;
    return heights[left] + (heights[left + 1] - heights[left]) * share;
}

void Backdrop::Paint(QPainter &painter, const QRectF &target, const QRegion &exposed) const
{
    if (target.isEmpty())
        return;
    const QRectF all(0, 0, DesignWidth, DesignHeight);
    // The wash and the light are drawn in design units, stretched over target.
    auto enterDesignUnits = [&] {
        painter.save();
        painter.translate(target.topLeft());
        painter.scale(target.width() / DesignWidth, target.height() / DesignHeight);
    };
    enterDesignUnits();
    QLinearGradient wash(0, 0, 0, DesignHeight);
    wash.setColorAt(0, m_top);
    wash.setColorAt(1, m_bottom);
    painter.fillRect(all, wash);
    painter.restore();

    // Antialiased, the waves cost far more than the rest, and their cost follows the
    // area they are drawn over, not the clip: each exposed part gets waves of its own.
    const QRect page = target.toAlignedRect();
    const QRegion parts = (exposed.isEmpty() ? QRegion(page) : exposed) & page;
    if (parts.rectCount() > 8)
        PaintWaves(painter, target, parts.boundingRect());
    else {
        for (const QRect &part : parts)
            PaintWaves(painter, target, part);
    }

    // A faint light from the upper left keeps the labels' area bright; beyond its
    // radius it adds nothing, so only the square around it is filled.
    enterDesignUnits();
    const QPointF centre(DesignWidth * 0.2, DesignHeight * 0.1);
    const double radius = DesignWidth * 0.6;
    QRadialGradient light(centre, radius);
    light.setColorAt(0, QColor(255, 255, 255, 90));
    light.setColorAt(1, QColor(255, 255, 255, 0));
    const QRectF reach(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
    painter.fillRect(all.intersected(reach), light);
    painter.restore();
}

void Backdrop::PaintWaves(QPainter &painter, const QRectF &target, const QRect &part) const
{
    // Design units per unit of the painter, and back.
    const double toDesignX = DesignWidth / target.width();
    const double toDesignY = DesignHeight / target.height();
    auto toPainter = [&](double x, double y) {
        return QPointF(target.left() + x / toDesignX, target.top() + y / toDesignY);
    };
    // One unit beyond the part on each side: the clip, not the polygon, makes its edges.
    const double left = std::max(0.0, (part.left() - 1 - target.left()) * toDesignX);
    const double right =
        std::min(double(DesignWidth), (part.right() + 2 - target.left()) * toDesignX);
    const double bottom = (part.bottom() + 2 - target.top()) * toDesignY;
    if (right <= left)
        return;

    painter.save();
    painter.setClipRect(part, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QPolygonF wave;
    for (int layer = 0; layer < int(m_waves.size()); ++layer) {
        // The wave's own points inside the part, and where its segments cross the
        // part's sides: the same edge as the whole wave draws.
        wave.clear();
        double highest = WaveAt(layer, left);
        double lowest = highest;
        wave << QPointF(left, highest);
        for (int i = int(left / WaveStep) + 1; i * WaveStep < right; ++i) {
            const double y = m_waves[layer][i];
            highest = std::min(highest, y);
            lowest = std::max(lowest, y);
            wave << QPointF(i * WaveStep, y);
        }
        const double last = WaveAt(layer, right);
        wave << QPointF(right, last);
        highest = std::min(highest, last);
        lowest = std::max(lowest, last);
        if (highest > bottom)
            continue; // the wave lies below the part
        // Closed below the part, or below the wave where it dips lower.
        const double floor = std::min(std::max(bottom, lowest), double(DesignHeight));
        wave << QPointF(right, floor) << QPointF(left, floor);
        for (QPointF &point : wave)
            point = toPainter(point.x(), point.y());
        QColor colour = m_wave;
        colour.setAlpha(28 + 14 * layer);
        painter.setBrush(colour);
        painter.drawPolygon(wave);
    }
    painter.restore();
}
