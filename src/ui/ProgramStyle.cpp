#include "ui/ProgramStyle.h"

#include <QGroupBox>
#include <QPainter>
#include <QStyleOption>

namespace
{

// Fusion's room above a group box's frame, besides its title.
constexpr int GroupBoxTopMargin = 3;

} // namespace

ProgramStyle::ProgramStyle()
    : m_fusion(baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0)
{
}

void ProgramStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                                 QPainter *painter, const QWidget *widget) const
{
    if (element != PE_FrameGroupBox || !m_fusion) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // Where and as Fusion draws it: below the title (or the check box), a faint rounded
    // line one pixel in from the top left, over an almost clear fill.
    const auto *box = qobject_cast<const QGroupBox *>(widget);
    int top = GroupBoxTopMargin;
    if (!box || box->isCheckable() || !box->title().isEmpty())
        top += qMax(proxy()->pixelMetric(PM_ExclusiveIndicatorHeight, option, widget),
                    option->fontMetrics.height());
    const QRectF frame = QRectF(option->rect.adjusted(0, top, 0, 0)).adjusted(1.5, 1.5, -0.5, -0.5);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(QColor(117, 117, 117, 50), 1));
    painter->setBrush(QColor(0, 0, 0, 3));
    painter->drawRoundedRect(frame, 2, 2);
    painter->restore();
}
