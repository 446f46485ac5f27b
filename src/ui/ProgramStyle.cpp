#include "ui/ProgramStyle.h"

#include "ui/MessageIconEngine.h"

#include <QGroupBox>
#include <QPainter>
#include <QStyleOption>

namespace
{

// Fusion's room above a group box's frame, besides its title.
constexpr int GroupBoxTopMargin = 3;
// The message boxes' signs, in units: Fusion asks for 48, but its own pictures exist only
// at 32 and were always shown so.
constexpr int MessageBoxIconSize = 32;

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

int ProgramStyle::pixelMetric(PixelMetric metric, const QStyleOption *option,
                              const QWidget *widget) const
{
    if (metric == PM_MessageBoxIconSize)
        return MessageBoxIconSize;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

QIcon ProgramStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option,
                                 const QWidget *widget) const
{
    using Sign = MessageIconEngine::Sign;
    switch (standardIcon) {
    case SP_MessageBoxInformation:
        return QIcon(new MessageIconEngine(Sign::Information));
    case SP_MessageBoxQuestion:
        return QIcon(new MessageIconEngine(Sign::Question));
    case SP_MessageBoxWarning:
        return QIcon(new MessageIconEngine(Sign::Warning));
    case SP_MessageBoxCritical:
        return QIcon(new MessageIconEngine(Sign::Error));
    default:
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    }
}
