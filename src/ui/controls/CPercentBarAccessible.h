#pragma once

#include <QAccessibleWidget>

class CPercentBar;

// What assistive technology sees of the progress bar: a progress bar, named by the text
// it shows, whose value is its position within its range.
class CPercentBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit CPercentBarAccessible(CPercentBar *bar);

    void *interface_cast(QAccessible::InterfaceType type) override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant &) override {} // shown, not set by the user
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override { return 0; }

private:
    CPercentBar *Bar() const;
};
