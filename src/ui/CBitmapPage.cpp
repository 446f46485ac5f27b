#include "ui/CBitmapPage.h"

#include "ui/DialogUnits.h"
#include "ui/LoadBitmapResource.h"

#include <QPaintEvent>
#include <QPainter>

CBitmapPage::CBitmapPage(int templateId, QWidget *parent, Kind kind)
    : QDialog(parent), m_templateId(templateId)
{
    if (kind == ChildPage)
        setWindowFlags(Qt::Widget);
}

void CBitmapPage::SetBackground(int id)
{
    m_backdrop = Backdrop::ForPicture(id);
    m_background = m_backdrop ? QImage() : BitmapResourceImage(id);
    UpdateOpaque();
    update();
}

void CBitmapPage::SetDrawMode(int mode)
{
    if (mode < 0 || mode > 2)
        return;
    m_drawMode = mode;
    UpdateOpaque();
    update();
}

void CBitmapPage::SetDesignSize(int width, int height)
{
    if (width > 0 && height > 0) {
        m_designWidth = width;
        m_designHeight = height;
    }
}

QRect CBitmapPage::DesignRect(const QRect &design) const
{
    const DialogUnits units(DialogUnits::DialogFont());
    const QRect r = units.Rect(design.x(), design.y(), design.width(), design.height());
    if (width() <= 0 || height() <= 0)
        return r;
    const double sx = width() / static_cast<double>(units.X(m_designWidth));
    const double sy = height() / static_cast<double>(units.Y(m_designHeight));
    return QRect(qRound(r.x() * sx), qRound(r.y() * sy), qRound(r.width() * sx),
                 qRound(r.height() * sy));
}

void CBitmapPage::UpdateOpaque()
{
    // A stretched opaque background covers every pixel: what lies beneath the page need
    // not be painted first.
    const bool opaque = m_backdrop || (!m_background.isNull() && !m_background.hasAlphaChannel());
    setAttribute(Qt::WA_OpaquePaintEvent, m_drawMode == 2 && opaque);
}

void CBitmapPage::reject()
{
    if (isWindow())
        QDialog::reject();
}

void CBitmapPage::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    if (!HasBackground())
        return;
    QPainter painter(this);
    if (m_backdrop) {
        const QSize natural = Backdrop::NaturalSize();
        const QPoint corner = m_drawMode == 1 ? QPoint((width() - natural.width()) / 2,
                                                       (height() - natural.height()) / 2)
                                              : QPoint(0, 0);
        m_backdrop->Paint(painter, m_drawMode == 2 ? QRectF(rect()) : QRectF(corner, natural),
                          event->region());
        return;
    }
    switch (m_drawMode) {
    case 2:
        // Stretched while painting: only the exposed part is resampled, and no second,
        // window-sized copy of the picture is kept.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), m_background);
        break;
    case 1:
        painter.drawImage((width() - m_background.width()) / 2,
                          (height() - m_background.height()) / 2, m_background);
        break;
    default:
        painter.drawImage(0, 0, m_background);
        break;
    }
}
