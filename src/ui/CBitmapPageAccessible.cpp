/*
 * Presents a page to assistive technology as a dialog whose children are the base widget's
 * children, minus any widget marked decorative by a property flag. The count, the lookup by index
 * and the index of a child all filter the same list, so they agree.
 */
#include "ui/CBitmapPageAccessible.h"

#include <QWidget>

namespace
{

constexpr char DecorativeProperty[] = "stridonDecorative";

} // namespace

CBitmapPageAccessible::CBitmapPageAccessible(QWidget *page)
    : QAccessibleWidget(page, QAccessible::Dialog)
{
}

void CBitmapPageAccessible::MarkDecorative(QWidget *picture)
{
    picture->setProperty(DecorativeProperty, true);
    // The name is emptied as well.
    picture->setAccessibleName({});
}

bool CBitmapPageAccessible::IsDecorative(const QObject *object)
{
    return object && object->property(DecorativeProperty).toBool();
}

QList<QAccessibleInterface *> CBitmapPageAccessible::ShownChildren() const
{
    QList<QAccessibleInterface *> shown;
    // The base class's own count is used, since this class's childCount already filters.
    const int all = QAccessibleWidget::childCount();
    for (int index = 0; index < all; ++index) {
        QAccessibleInterface *child = QAccessibleWidget::child(index);
        if (child && !IsDecorative(child->object()))
            shown << child;
    }
    return shown;
}

int CBitmapPageAccessible::childCount() const
{
    return static_cast<int>(ShownChildren().size());
}

QAccessibleInterface *CBitmapPageAccessible::child(int index) const
{
    // value() gives nullptr for an out-of-range index.
    return ShownChildren().value(index);
}

int CBitmapPageAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    // A decorative or unknown child gives -1.
    return static_cast<int>(ShownChildren().indexOf(const_cast<QAccessibleInterface *>(child)));
}
