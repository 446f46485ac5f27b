#include "ui/controls/CHoverButton2.h"

#include "ui/LoadBitmapResource.h"

#include <QPainter>

CHoverButton2::CHoverButton2(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // The hand shows that the picture is a link.
    setCursor(Qt::PointingHandCursor);
}

bool CHoverButton2::LoadPicture(int id)
{
    m_picture = LoadBitmapImage(id);
    update();
    return !m_picture.isNull();
}

void CHoverButton2::SetPicture(const QImage &picture)
{
    m_picture = picture;
    update();
}

void CHoverButton2::SetDrawSize(int width, int height)
{
    m_width = width;
    m_height = height;
    update();
}

void CHoverButton2::paintEvent(QPaintEvent *)
{
    // An empty area draws nothing: an empty source rectangle would mean the whole picture.
    if (m_picture.isNull() || m_width <= 0 || m_height <= 0)
        return;
    QPainter painter(this);
    // On a screen scaled by other than the picture's own ratio (the twice-size picture at
    // 150 %) the picture is resampled: mixed, not a column or row taken whole and the
    // next one dropped, which leaves edges and letters ragged.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const qreal ratio = m_picture.devicePixelRatio();
    const int width = qMin(m_width, int(m_picture.width() / ratio));
    const int height = qMin(m_height, int(m_picture.height() / ratio));
    painter.drawImage(QPoint(0, 0), m_picture,
                      QRect(0, 0, int(width * ratio), int(height * ratio)));
}
