#pragma once

#include <QIconEngine>
#include <QImage>
#include <QList>
#include <QString>

#include <functional>

// An icon made in several square sizes among the packed pictures, each size read only
// when a window system asks for it: a window shown on a desktop that takes its icon
// from the menu entry never reads the large ones.
class PackedIconEngine final : public QIconEngine
{
public:
    // `picture` gives the picture of one of the `sizes` (in pixels).
    PackedIconEngine(QList<int> sizes, std::function<QImage(int size)> picture);

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QString key() const override;
    QIconEngine *clone() const override;

private:
    // The smallest size made that is at least `wanted`, else the largest.
    int SizeFor(int wanted) const;

    QList<int> m_sizes; // ascending
    std::function<QImage(int)> m_picture;
};
