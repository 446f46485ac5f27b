/*
 * Serves an icon from a fixed set of square sizes and asks the picture function only for the size
 * a request needs. SizeFor picks the size. pixmap loads it, shrinks it if it is larger than the
 * request, and applies the icon mode. paint and actualSize go through the same choice.
 */
#include "ui/PackedIconEngine.h"

#include "ui/IconModePixmap.h"

#include <QPainter>

#include <algorithm>
#include <utility>

PackedIconEngine::PackedIconEngine(QList<int> sizes, std::function<QImage(int size)> picture)
    : m_sizes(std::move(sizes)), m_picture(std::move(picture))
{
    // Sorted so that the first match in SizeFor is the smallest size that fits.
    std::sort(m_sizes.begin(), m_sizes.end());
}

int PackedIconEngine::SizeFor(int wanted) const
{
    // With sizes {16, 24, 32}, wanting 20 gives 24, wanting 40 gives 32, and an empty list gives
    // 0.
    for (int size : m_sizes)
        if (size >= wanted)
            return size;
    return m_sizes.isEmpty() ? 0 : m_sizes.last();
}

QPixmap PackedIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State)
{
    if (size.isEmpty() || m_sizes.isEmpty())
        return QPixmap();
    // The larger side of a non-square request picks the size.
    QPixmap pixmap = QPixmap::fromImage(m_picture(SizeFor(qMax(size.width(), size.height()))));
    if (pixmap.isNull())
        return pixmap;
    // The picture is only ever shrunk: a request beyond the largest size gets that size
    // unenlarged.
    if (pixmap.width() > size.width() || pixmap.height() > size.height())
        pixmap = pixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return IconModePixmap(pixmap, mode);
}

void PackedIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode,
                             QIcon::State state)
{
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    // drawPixmap into the logical rect fits the device-pixel picture to it.
    const QPixmap picture = pixmap(rect.size() * ratio, mode, state);
    if (!picture.isNull())
        painter->drawPixmap(rect, picture);
}

QSize PackedIconEngine::actualSize(const QSize &size, QIcon::Mode, QIcon::State)
{
    const int made = SizeFor(qMax(size.width(), size.height()));
    // A request of 20 picks 24, bounded back to 20.
    return QSize(made, made).boundedTo(size);
}

QList<QSize> PackedIconEngine::availableSizes(QIcon::Mode, QIcon::State)
{
    QList<QSize> sizes;
    for (int size : m_sizes)
        sizes.append(QSize(size, size));
    return sizes;
}

QString PackedIconEngine::key() const
{
    return QStringLiteral("PackedIconEngine");
}

QIconEngine *PackedIconEngine::clone() const
{
    return new PackedIconEngine(*this);
}
