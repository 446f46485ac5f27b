/*
 * Draws the left and right arrow standard icons as vector paths and passes every other standard
 * icon to the proxied style. ArrowIconEngine paints a triangle centred in the largest square that
 * fits the requested rectangle. Its pixmap renders that triangle at any requested size onto a
 * transparent background. clone keeps the direction, so copies of the QIcon draw the same arrow.
 */
#include "ui/CProgramStyle.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>

namespace
{

// A filled arrow head pointing left or right, drawn at whatever size is asked for, in
// the colour of text on the calendar's month bar.
class ArrowIconEngine : public QIconEngine
{
public:
    explicit ArrowIconEngine(bool pointsLeft) : m_pointsLeft(pointsLeft) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        // Centres the largest square that fits. For example, a 20×16 rectangle gives side 16, with
        // the box starting 2 pixels in from the left.
        const qreal side = qMin(rect.width(), rect.height());
        const QRectF box(rect.x() + (rect.width() - side) / 2,
                         rect.y() + (rect.height() - side) / 2, side, side);
        // The head is inset 28% of the side at left and right and 20% at top and bottom. For side
        // 16 that leaves about 7×9.6 pixels.
        const QRectF head = box.adjusted(side * 0.28, side * 0.2, -side * 0.28, -side * 0.2);
        QPainterPath path;
        if (m_pointsLeft) {
            path.moveTo(head.right(), head.top());
            path.lineTo(head.left(), head.center().y());
            path.lineTo(head.right(), head.bottom());
        } else {
            path.moveTo(head.left(), head.top());
            path.lineTo(head.right(), head.center().y());
            path.lineTo(head.left(), head.bottom());
        }
        path.closeSubpath();
        // Disabled keeps white at alpha 110 of 255, Active uses a light blue, and Selected or
        // Normal stay opaque white.
        QColor colour(Qt::white);
        if (mode == QIcon::Disabled)
            colour.setAlpha(110);
        else if (mode == QIcon::Active)
            colour = QColor(0xd8, 0xe8, 0xff);
        // Saving and restoring leaves the caller's pen, brush and render hints as they were.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(colour);
        painter->drawPath(path);
        painter->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap picture(size);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return picture;
    }

    // A path scales to any size, so every requested size is available as it is.
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }

    QIconEngine *clone() const override { return new ArrowIconEngine(m_pointsLeft); }

    QString key() const override { return QStringLiteral("StridonArrow"); }

private:
    bool m_pointsLeft;
};

} // namespace

CProgramStyle::CProgramStyle() = default;

QIcon CProgramStyle::standardIcon(StandardPixmap icon, const QStyleOption *option,
                                  const QWidget *widget) const
{
    switch (icon) {
    case SP_ArrowLeft:
    case SP_ArrowBack:
        // QIcon takes ownership of the engine. Back and Forward map to the same arrows as Left and
        // Right, whatever the layout direction.
        return QIcon(new ArrowIconEngine(true));
    case SP_ArrowRight:
    case SP_ArrowForward:
        return QIcon(new ArrowIconEngine(false));
    default:
        return QProxyStyle::standardIcon(icon, option, widget);
    }
}
