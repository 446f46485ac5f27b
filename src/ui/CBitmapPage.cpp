/*
 * Paints one of a fixed set of page backgrounds behind a dialog that may be a window or an
 * embedded page, and scales designed rectangles to the page's present size. SetBackground and
 * SetDrawMode both recompute the opaque-paint attribute, because it depends on both settings.
 * paintEvent lets QDialog paint first and then draws the Backdrop over the repainted region.
 */
#include "ui/CBitmapPage.h"

#include "ui/DialogUnits.h"
#include "ui/controls/AccessibleControls.h"

#include <QPaintEvent>
#include <QPainter>

CBitmapPage::CBitmapPage(int templateId, QWidget *parent, Kind kind)
    : QDialog(parent), m_templateId(templateId)
{
    InstallAccessibleControls();
    // An embedded page drops its window flags and becomes a plain child widget inside its parent,
    // not a top-level dialog.
    if (kind == ChildPage)
        setWindowFlags(Qt::Widget);
}

void CBitmapPage::SetBackground(int id)
{
    // An unknown id gives nullopt, which clears any earlier background.
    m_backdrop = Backdrop::ForPicture(id);
    UpdateOpaque();
    update();
}

void CBitmapPage::SetDrawMode(int mode)
{
    // An out-of-range mode keeps the earlier one.
    if (mode < 0 || mode > 2)
        return;
    m_drawMode = mode;
    UpdateOpaque();
    update();
}

void CBitmapPage::SetDesignSize(int width, int height)
{
    // A zero or negative size is ignored, keeping the 453 by 286 default or the last valid size.
    if (width > 0 && height > 0) {
        m_designWidth = width;
        m_designHeight = height;
    }
}

QRect CBitmapPage::DesignRect(const QRect &design) const
{
    const DialogUnits units(DialogUnits::DialogFont());
    const QRect r = units.Rect(design.x(), design.y(), design.width(), design.height());
    // Before the page has a size, the rectangle is returned unscaled.
    if (width() <= 0 || height() <= 0)
        return r;
    // The scale is the page's pixels over the template's pixels. If the template is 680 px wide
    // and the page 1020 px, sx is 1.5, so x 100 becomes 150.
    const double sx = width() / static_cast<double>(units.X(m_designWidth));
    const double sy = height() / static_cast<double>(units.Y(m_designHeight));
    return QRect(qRound(r.x() * sx), qRound(r.y() * sy), qRound(r.width() * sx),
                 qRound(r.height() * sy));
}

void CBitmapPage::UpdateOpaque()
{
    // A stretched background covers every pixel: what lies beneath the page need not be
    // painted first.
    setAttribute(Qt::WA_OpaquePaintEvent, m_drawMode == 2 && HasBackground());
}

void CBitmapPage::reject()
{
    if (isWindow())
        QDialog::reject();
}

void CBitmapPage::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    if (!m_backdrop)
        return;
    QPainter painter(this);
    const QSize natural = Backdrop::NaturalSize();
    // Mode 1 centres the natural size. For a page 800 wide, x is (800-720)/2 = 40; a smaller page
    // gives a negative corner and a clipped backdrop.
    const QPoint corner =
        m_drawMode == 1 ? QPoint((width() - natural.width()) / 2, (height() - natural.height()) / 2)
                        : QPoint(0, 0);
    // The event's region limits the costly waves to what is being repainted.
    m_backdrop->Paint(painter, m_drawMode == 2 ? QRectF(rect()) : QRectF(corner, natural),
                      event->region());
}
