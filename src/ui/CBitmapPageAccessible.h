#pragma once

#include <QAccessibleWidget>

// What assistive technology gets of a page or window of the program (CBitmapPage): a
// dialog with its controls, less the pictures that only decorate it. Such a picture says
// nothing that the texts beside it do not; a screen reader would stop at it and name it
// "graphic", or read a name that repeats the window's title.
class CBitmapPageAccessible : public QAccessibleWidget
{
public:
    explicit CBitmapPageAccessible(QWidget *page);

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;

    // Leaves a picture out of what its page or window shows assistive technology.
    static void MarkDecorative(QWidget *picture);
    static bool IsDecorative(const QObject *object);

private:
    QList<QAccessibleInterface *> ShownChildren() const;
};
