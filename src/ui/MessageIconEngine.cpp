/*
 * Draws the four message-box signs as vector shapes on a 32-unit square, scaled to the pixel size
 * asked for, so each size is drawn sharp rather than scaled from a picture. Draw paints a
 * gradient-filled ground (a disc, or a triangle with rounded corners) with an outline, then the
 * mark over it. pixmap and paint call Draw at the requested size and pass the result through
 * IconModePixmap for the icon mode. The engine holds only its sign, so a clone is a plain copy.
 */
#include "ui/MessageIconEngine.h"

#include "ui/IconModePixmap.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

namespace
{

// The signs are laid out on a square of 32 units.
constexpr qreal Units = 32.0;
// Stroke width of the marks in units: 3.6 pixels at 32 px, 1.8 at 16 px.
constexpr qreal GlyphWidth = 3.6;

struct Colours {
    QColor light; // top of the fill
    QColor dark;  // bottom of the fill
    QColor edge;  // the outline
    QColor glyph; // the mark on it
};

// Information and Question share the blue set through the return after the switch, which also
// serves any value outside the enum.
Colours ColoursOf(MessageIconEngine::Sign sign)
{
    switch (sign) {
    case MessageIconEngine::Sign::Warning:
        return {QColor(0xF8, 0xE4, 0x5C), QColor(0xF5, 0xC2, 0x11), QColor(0xC8, 0x8A, 0x00),
                QColor(0x2E, 0x34, 0x36)};
    case MessageIconEngine::Sign::Error:
        return {QColor(0xF6, 0x61, 0x51), QColor(0xC0, 0x1C, 0x28), QColor(0xA5, 0x1D, 0x2D),
                Qt::white};
    case MessageIconEngine::Sign::Information:
    case MessageIconEngine::Sign::Question:
        break;
    }
    return {QColor(0x62, 0xA0, 0xEA), QColor(0x1C, 0x71, 0xD8), QColor(0x1A, 0x5F, 0xB4),
            Qt::white};
}

// The disc, or the triangle with rounded corners.
QPainterPath Ground(MessageIconEngine::Sign sign)
{
    QPainterPath ground;
    if (sign != MessageIconEngine::Sign::Warning) {
        // A radius of 14.5 around the centre 16 leaves 1.5 units of margin on each side for the
        // outline.
        ground.addEllipse(QPointF(Units / 2, Units / 2), 14.5, 14.5);
        return ground;
    }
    QPainterPath triangle;
    triangle.moveTo(16, 4.5);
    triangle.lineTo(29, 27);
    triangle.lineTo(3, 27);
    triangle.closeSubpath();
    // Stroking the triangle 3 units wide with round joins and uniting that with the triangle grows
    // each side by 1.5 units and rounds the corners. simplified merges the overlapping pieces into
    // one outline, so the edge pen draws no inner lines.
    QPainterPathStroker rounding;
    rounding.setWidth(3);
    rounding.setJoinStyle(Qt::RoundJoin);
    return triangle.united(rounding.createStroke(triangle)).simplified();
}

void DrawDot(QPainter &painter, QPointF centre, qreal radius)
{
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(centre, radius, radius);
}

void DrawGlyph(QPainter &painter, MessageIconEngine::Sign sign, const QColor &colour)
{
    QPen stroke(colour, GlyphWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setBrush(colour);
    switch (sign) {
    case MessageIconEngine::Sign::Information:
        // The dot sits above and the stem below it, both in the glyph colour.
        DrawDot(painter, QPointF(16, 9.5), 2.3);
        painter.setPen(stroke);
        painter.drawLine(QPointF(16, 14.5), QPointF(16, 23.5));
        break;
    case MessageIconEngine::Sign::Question: {
        // A hook over the top, down the right and back to the middle, then the point.
        QPainterPath hook;
        hook.moveTo(11.8, 12.3);
        // The arc starts at the left of a circle centred near (16.1, 12.1) and sweeps 225 degrees
        // clockwise over the top to the lower right. quadTo then bends down to the middle at (16,
        // 19.2), above the dot at 24.
        hook.arcTo(QRectF(11.8, 7.8, 8.6, 8.6), 180, -225);
        hook.quadTo(QPointF(16, 16.6), QPointF(16, 19.2));
        painter.setPen(stroke);
        // The open hook is drawn without a brush, or its chord would be filled; the brush comes
        // back for the dot.
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(hook);
        painter.setBrush(colour);
        DrawDot(painter, QPointF(16, 24), 2.3);
        break;
    }
    case MessageIconEngine::Sign::Warning:
        painter.setPen(stroke);
        painter.drawLine(QPointF(16, 11.8), QPointF(16, 18.6));
        DrawDot(painter, QPointF(16, 23.2), 2.1);
        break;
    case MessageIconEngine::Sign::Error:
        painter.setPen(stroke);
        painter.drawLine(QPointF(11, 11), QPointF(21, 21));
        painter.drawLine(QPointF(21, 11), QPointF(11, 21));
        break;
    }
}

} // namespace

MessageIconEngine::MessageIconEngine(Sign sign) : m_sign(sign) {}

QImage MessageIconEngine::Draw(Sign sign, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // A size of 0 or less paints nothing and gives back the empty image.
    if (size <= 0)
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // All coordinates below are in units; at 48 px one unit is 1.5 pixels.
    painter.scale(size / Units, size / Units);
    const Colours colours = ColoursOf(sign);
    const QPainterPath ground = Ground(sign);
    // The gradient runs vertically over the ground's own bounds, so the light colour is at the top
    // of either shape.
    QLinearGradient fill(0, ground.boundingRect().top(), 0, ground.boundingRect().bottom());
    fill.setColorAt(0, colours.light);
    fill.setColorAt(1, colours.dark);
    painter.setPen(QPen(colours.edge, 1.0));
    painter.setBrush(fill);
    painter.drawPath(ground);
    DrawGlyph(painter, sign, colours.glyph);
    return image;
}

QPixmap MessageIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State)
{
    // An empty request gives a null pixmap.
    if (size.isEmpty())
        return QPixmap();
    // Square, centred in a wider or taller request.
    const int side = qMin(size.width(), size.height());
    // A 48x32 request draws a 32-pixel square.
    return IconModePixmap(QPixmap::fromImage(Draw(m_sign, side)), mode);
}

void MessageIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode,
                              QIcon::State state)
{
    // On a screen with a ratio of 2, a 16x16 rect asks for 32 pixels, and setting the ratio then
    // shows them at 16 logical units.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    QPixmap picture = pixmap(rect.size() * ratio, mode, state);
    if (picture.isNull())
        return;
    picture.setDevicePixelRatio(ratio);
    const QSizeF shown = picture.deviceIndependentSize();
    // The picture is centred in the rect: in a 40x20 rect at ratio 1 it is 20x20 and is drawn 10
    // units in from the left.
    painter->drawPixmap(QPointF(rect.x() + (rect.width() - shown.width()) / 2,
                                rect.y() + (rect.height() - shown.height()) / 2),
                        picture);
}

QSize MessageIconEngine::actualSize(const QSize &size, QIcon::Mode, QIcon::State)
{
    // The smaller side, as in pixmap, because the sign is always square.
    const int side = qMin(size.width(), size.height());
    return QSize(side, side);
}

QList<QSize> MessageIconEngine::availableSizes(QIcon::Mode, QIcon::State)
{
    // Any size is drawn; these are the ones a desktop usually asks for.
    return {QSize(16, 16), QSize(24, 24), QSize(32, 32),
            QSize(48, 48), QSize(64, 64), QSize(128, 128)};
}

bool MessageIconEngine::isNull()
{
    // Any size can be drawn, so the icon is never null.
    return false;
}

QString MessageIconEngine::key() const
{
    return QStringLiteral("MessageIconEngine");
}

QIconEngine *MessageIconEngine::clone() const
{
    return new MessageIconEngine(*this);
}
